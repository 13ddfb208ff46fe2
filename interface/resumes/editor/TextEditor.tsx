// Multi-line text with light marks: list prefixes, bold, italic, clearing them, and an AI rewrite.
import { useLayoutEffect, useRef, useState } from 'react';
import { Sparkles } from 'lucide-react';
import { showMessage } from '../../platform';
import { failureText } from '../../service';
import { optimizeText } from '../optimization/optimizeText';
import { TEXT_MARKS, clearMarks, editorRows, insertMark, type TextMark } from './textFormat';

interface TextEditorProps {
  label?: string;
  value: string;
  placeholder: string;
  onChange: (value: string) => void;
}

export function TextEditor({ label, value, placeholder, onChange }: TextEditorProps) {
  const area = useRef<HTMLTextAreaElement>(null);
  const pendingSelection = useRef<{ start: number; end: number } | null>(null);
  const [optimizing, setOptimizing] = useState(false);
  // What the last rewrite says the text still lacks; it goes once the user edits the text.
  const [suggestions, setSuggestions] = useState<string[]>([]);

  useLayoutEffect(() => {
    const selection = pendingSelection.current;
    const element = area.current;
    if (!selection || !element) return;
    pendingSelection.current = null;
    element.focus();
    element.setSelectionRange(selection.start, selection.end);
  }, [value]);

  const mark = (textMark: TextMark) => {
    const element = area.current;
    const result = insertMark(
      { text: value, start: element?.selectionStart ?? value.length, end: element?.selectionEnd ?? value.length },
      textMark,
    );
    pendingSelection.current = { start: result.start, end: result.end };
    onChange(result.text);
  };

  const optimize = async () => {
    setOptimizing(true);
    try {
      const rewritten = await optimizeText(value);
      onChange(rewritten.text);
      setSuggestions(rewritten.suggestions);
    } catch (error) {
      await showMessage(`AI 优化失败：${failureText(error)}`);
    } finally {
      setOptimizing(false);
    }
  };

  return (
    <div className="resume-text-editor">
      {label && <span className="field-label">{label}</span>}
      <textarea
        ref={area}
        className="input"
        aria-label={label ?? placeholder}
        value={value}
        rows={editorRows(value)}
        placeholder={placeholder}
        onChange={(event) => {
          setSuggestions([]);
          onChange(event.target.value);
        }}
      />
      <div className="resume-text-toolbar" role="toolbar">
        <button type="button" className="resume-tool" onClick={() => mark(TEXT_MARKS.ordered)}>有序列表</button>
        <button type="button" className="resume-tool" onClick={() => mark(TEXT_MARKS.unordered)}>无序列表</button>
        <button type="button" className="resume-tool" onClick={() => mark(TEXT_MARKS.bold)}><strong>加粗</strong></button>
        <button type="button" className="resume-tool" onClick={() => mark(TEXT_MARKS.italic)}><em>斜体</em></button>
        <button type="button" className="resume-tool" onClick={() => onChange(clearMarks(value))}>清除格式</button>
        <button
          type="button"
          className="resume-tool resume-tool-ai"
          disabled={optimizing || value.trim() === ''}
          onClick={() => void optimize()}
        >
          {optimizing ? '优化中…' : <><Sparkles size={14} aria-hidden="true" />AI 一键优化</>}
        </button>
      </div>
      {suggestions.length > 0 && (
        <ul className="resume-text-suggestions" aria-label="优化建议">
          {suggestions.map((suggestion) => <li key={suggestion}>{suggestion}</li>)}
        </ul>
      )}
    </div>
  );
}
