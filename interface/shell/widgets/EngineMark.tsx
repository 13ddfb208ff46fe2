import { useEffect, useId, useRef, useState } from 'react';
import { Info } from 'lucide-react';
import type { AiEngine } from '../../../contract/records/common';
import { ENGINE_MARK_TEXT, ENGINE_MARK_TIP } from './engineMarkText';

export interface EngineMarkProps {
  engine?: AiEngine | string | null;
  /**
   * Inside a control (a list row that is itself a button) the mark cannot be a button of its own: it
   * shows its explanation on hover only, and a tap goes to the control.
   */
  passive?: boolean;
}

/**
 * Says that a result is the built-in rules' estimate, not a model's judgement; a model's results and
 * results of unknown origin carry no mark. The explanation shows on hover, on focus, and on a tap (touch
 * screens have no hover, and WebKit does not focus a clicked button).
 */
export function EngineMark({ engine, passive = false }: EngineMarkProps) {
  const [open, setOpen] = useState(false);
  const tipId = useId();
  const root = useRef<HTMLSpanElement>(null);
  useEffect(() => {
    if (!open) return;
    const away = (event: PointerEvent) => {
      if (!root.current?.contains(event.target as Node)) setOpen(false);
    };
    document.addEventListener('pointerdown', away);
    return () => document.removeEventListener('pointerdown', away);
  }, [open]);
  if (engine !== 'rules') return null;
  const label = (
    <>
      <Info size={12} aria-hidden="true" />
      {ENGINE_MARK_TEXT}
    </>
  );
  const tip = (
    <span role="tooltip" id={tipId} className="engine-mark-tip">
      {ENGINE_MARK_TIP}
    </span>
  );
  if (passive) {
    return (
      <span className="engine-mark">
        <span className="engine-mark-label" aria-describedby={tipId}>
          {label}
        </span>
        {tip}
      </span>
    );
  }
  return (
    <span ref={root} className={open ? 'engine-mark open' : 'engine-mark'}>
      <button
        type="button"
        className="engine-mark-label"
        aria-describedby={tipId}
        aria-expanded={open}
        onClick={(event) => {
          // The mark sits inside clickable rows and cards: a tap on it is not a tap on them.
          event.stopPropagation();
          setOpen((shown) => !shown);
        }}
        onBlur={() => setOpen(false)}
        onKeyDown={(event) => {
          if (event.key === 'Escape' && open) {
            event.stopPropagation();
            setOpen(false);
          }
        }}
      >
        {label}
      </button>
      {tip}
    </span>
  );
}
