import { useEffect, useMemo, useState } from 'react';
import { ChevronRight, Search, X } from 'lucide-react';
import type { InterviewRecord, JobRecord, QuestionRecord } from '../../../contract/records';
import type { PageId } from '../pageTypes';
import { prepareSearch, searchRecords } from './search';

interface GlobalSearchProps {
  jobs: JobRecord[];
  questions: QuestionRecord[];
  interviews: InterviewRecord[];
  go: (page: PageId) => Promise<boolean>;
}

export function GlobalSearch({ jobs, questions, interviews, go }: GlobalSearchProps) {
  const [text, setText] = useState('');
  const results = useMemo(() => searchRecords(text, jobs, questions, interviews), [text, jobs, questions, interviews]);
  // Once the lists have been painted, ready their search texts.
  useEffect(() => {
    const timer = setTimeout(() => prepareSearch(jobs, questions, interviews), 0);
    return () => clearTimeout(timer);
  }, [jobs, questions, interviews]);

  return (
    <div className="global-search">
      <div className="global-search-box">
        <Search size={15} aria-hidden="true" />
        <input
          type="search"
          placeholder="搜索岗位、题目或记录"
          value={text}
          onChange={(e) => setText(e.target.value)}
          aria-label="全局搜索"
        />
        {text ? (
          <button type="button" className="global-search-clear" aria-label="清除搜索" onClick={() => setText('')}>
            <X size={14} />
          </button>
        ) : null}
      </div>
      {results ? (
        <div className="global-search-results" role="listbox" aria-label="搜索结果">
          {results.length === 0 ? (
            <div className="global-search-empty">没有找到相关真实数据</div>
          ) : (
            results.map((result) => (
              <button
                key={result.key}
                type="button"
                role="option"
                aria-selected="false"
                className="global-search-result"
                onClick={() => {
                  setText('');
                  void go(result.target);
                }}
              >
                <span className="global-search-kind">{result.kind}</span>
                <span className="global-search-text">
                  <strong>{result.title}</strong>
                  <small>{result.detail}</small>
                </span>
                <ChevronRight size={16} aria-hidden="true" />
              </button>
            ))
          )}
        </div>
      ) : null}
    </div>
  );
}
