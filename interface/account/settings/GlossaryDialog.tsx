import { useId, useState, type KeyboardEvent } from 'react';
import { Plus, X } from 'lucide-react';
import { addTerm, readGlossary, removeTerm } from '../../service';
import { GLOSSARY_LIMITS } from '../../../contract/glossary';
import { Modal } from '../../shell/widgets';

/** The user's glossary: terms the recogniser is told to expect in every spoken answer. */
export function GlossaryDialog({ onClose }: { onClose: () => void }) {
  const [terms, setTerms] = useState(readGlossary);
  const [typed, setTyped] = useState('');
  const [problem, setProblem] = useState('');
  const inputId = useId();

  const add = () => {
    if (typed.trim() === '') return;
    const result = addTerm(typed);
    if (result.added) {
      setTerms(result.terms);
      setTyped('');
      setProblem('');
    } else {
      setProblem(result.problem);
    }
  };
  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key !== 'Enter' || event.nativeEvent.isComposing) return;
    event.preventDefault();
    add();
  };

  return (
    <Modal title="常用术语" onClose={onClose} className="settings-small-dialog">
      <p className="muted settings-glossary-intro">语音面试识别时会优先识别这些词，适合技术名词、产品名和缩写。目标岗位 JD 与简历中的技能会自动加入。</p>
      <label className="field-label" htmlFor={inputId}>
        添加术语
      </label>
      <div className="settings-glossary-add">
        <input
          id={inputId}
          className="input"
          value={typed}
          placeholder="例如 Kubernetes、灰度发布"
          aria-invalid={problem !== '' || undefined}
          onChange={(event) => {
            setTyped(event.target.value);
            setProblem('');
          }}
          onKeyDown={onKeyDown}
        />
        <button type="button" className="btn btn-primary" disabled={typed.trim() === ''} onClick={add}>
          <Plus size={16} aria-hidden="true" />
          添加
        </button>
      </div>
      {problem ? (
        <p className="error-line settings-glossary-problem" role="alert">
          {problem}
        </p>
      ) : null}
      <div className="settings-glossary-count muted">{`已添加 ${terms.length} / ${GLOSSARY_LIMITS.terms} 个`}</div>
      {terms.length === 0 ? (
        <p className="settings-glossary-empty muted">还没有添加常用术语</p>
      ) : (
        <ul className="settings-glossary-terms" aria-label="我的常用术语">
          {terms.map((term) => (
            <li key={term} className="settings-glossary-term">
              <span>{term}</span>
              <button type="button" className="settings-glossary-remove" aria-label="删除" title={`删除“${term}”`} onClick={() => setTerms(removeTerm(term))}>
                <X size={14} aria-hidden="true" />
              </button>
            </li>
          ))}
        </ul>
      )}
    </Modal>
  );
}
