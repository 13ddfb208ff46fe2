// Honour and certificate tags; typing counts as a change only once the tag is added.
import { useState } from 'react';
import { EditorPanel } from './EditorPanel';

interface HonorsPanelProps {
  honors: string[];
  onChange: (update: (honors: string[]) => string[]) => void;
}

export function addHonor(honors: string[], input: string): string[] {
  const honor = input.trim();
  return honor === '' || honors.includes(honor) ? honors : [...honors, honor];
}

export function HonorsPanel({ honors, onChange }: HonorsPanelProps) {
  const [input, setInput] = useState('');

  const add = () => {
    const typed = input;
    setInput('');
    if (addHonor(honors, typed) !== honors) onChange((list) => addHonor(list, typed));
  };

  return (
    <EditorPanel title="荣誉证书" subtitle="输入后按回车添加标签">
      <div className="resume-honor-input">
        <input
          className="input"
          aria-label="荣誉证书"
          placeholder="例如：英语六级、PMP、一等奖学金"
          maxLength={40}
          value={input}
          onChange={(event) => setInput(event.target.value)}
          onKeyDown={(event) => {
            if (event.key !== 'Enter' || event.nativeEvent.isComposing) return;
            event.preventDefault();
            add();
          }}
        />
        <button type="button" className="btn btn-secondary" onClick={add}>添加</button>
      </div>
      {honors.length > 0 && (
        <ul className="resume-honors">
          {honors.map((honor, index) => (
            <li className="tag resume-honor" key={`${index}-${honor}`}>
              {honor}
              <button
                type="button"
                aria-label={`删除 ${honor}`}
                onClick={() => onChange((list) => list.filter((_, position) => position !== index))}
              >
                ×
              </button>
            </li>
          ))}
        </ul>
      )}
    </EditorPanel>
  );
}
