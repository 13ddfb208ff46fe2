import { useMemo, useState } from 'react';
import { ChevronDown, Trash2 } from 'lucide-react';
import { askConfirm } from '../../platform';
import { api, failureText } from '../../service';
import type { InterviewRecord } from '../../../contract/records/interviews';
import { BulletList, DetailSection, EngineMark, Markdown, Modal, RadarChart, ScoreRing, StatTile } from '../../shell/widgets';
import { DeliverySection, forgetInterview } from '../delivery';
import { forgetInterviewAudio, ReplaySection } from '../replay';
import { useReviewExport } from './export/useReviewExport';
import { AnswerReviews } from './AnswerReviews';
import { reviewFacts } from './records';

export interface ReviewDialogProps {
  record: InterviewRecord;
  reload: () => Promise<void>;
  fail: (message: string) => void;
  onClose: () => void;
}

export function ReviewDialog({ record, reload, fail, onClose }: ReviewDialogProps) {
  const [deleting, setDeleting] = useState(false);
  const facts = useMemo(() => reviewFacts(record), [record]);
  const exporting = useReviewExport(record);

  const remove = async () => {
    if (!(await askConfirm('确定删除该记录吗？'))) return;
    setDeleting(true);
    try {
      await api('DELETE interviews/:id/', { params: { id: record.id } });
    } catch (error) {
      fail(failureText(error));
      setDeleting(false);
      return;
    }
    forgetInterview(record.id);
    void forgetInterviewAudio(record.id).catch(() => undefined);
    onClose();
    await reload();
  };

  return (
    <Modal title="面试复盘" onClose={onClose} className="records-review" error={exporting.error}>
      <div className="records-review-head">
        <ScoreRing value={facts.score} />
        <div className="records-review-title">
          <div className="records-review-heading">
            <h3>{facts.title}</h3>
            <EngineMark engine={record.engine} />
          </div>
          <p className="muted">{facts.headLine}</p>
        </div>
        {exporting.buttons}
        <button type="button" className="icon-button records-delete" aria-label="删除" disabled={deleting} onClick={() => void remove()}>
          <Trash2 size={18} />
        </button>
      </div>
      {exporting.notice ? (
        <p className="records-export-notice" role="status">
          {exporting.notice}
        </p>
      ) : null}
      <div className="records-review-tiles">
        <StatTile label="综合评分" value={facts.score} />
        <StatTile label="面试时长" value={facts.duration} />
        <StatTile label="对话轮次" value={facts.messages} />
        <StatTile label="有效回答" value={facts.answers} />
      </div>
      {facts.dimensions.length > 0 ? (
        <section className="records-dimensions">
          <h4 className="records-block-title">五维能力表现</h4>
          <div className="records-dimensions-body">
            <RadarChart items={facts.dimensions} />
            <ul className="records-dimension-lines">
              {facts.dimensions.map((dimension, index) => (
                <li key={index}>
                  <strong>{`${dimension.title} · ${dimension.score}`}</strong>
                  <span>{dimension.analysis ?? ''}</span>
                </li>
              ))}
            </ul>
          </div>
        </section>
      ) : null}
      <DetailSection title="总体评价">
        <p>{facts.summary}</p>
      </DetailSection>
      <div className="records-review-pair">
        <DetailSection title="表现亮点">
          <BulletList items={facts.highlights} />
        </DetailSection>
        <DetailSection title="提升建议">
          <BulletList items={facts.improvements} />
        </DetailSection>
      </div>
      <AnswerReviews items={facts.answerReviews} />
      <DeliverySection record={record} />
      <ReplaySection record={record} reviews={facts.answerReviews} />
      <details className="records-transcript">
        <summary>
          查看面试文字内容
          <ChevronDown size={16} aria-hidden="true" />
        </summary>
        <div className="records-transcript-body">
          {facts.transcript.map((message, index) => (
            <div key={index} className={message.role === 'user' ? 'records-line records-line-user' : 'records-line'}>
              <span className="records-line-label">{message.role === 'user' ? '我' : '面试官'}</span>
              <Markdown text={message.content ?? ''} />
            </div>
          ))}
        </div>
      </details>
      {exporting.printLayout}
    </Modal>
  );
}
