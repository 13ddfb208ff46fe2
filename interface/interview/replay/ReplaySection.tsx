import { useEffect, useMemo, useSyncExternalStore } from 'react';
import { Pause, Play, Square } from 'lucide-react';
import type { AnswerReview, InterviewRecord, TranscriptMessage } from '../../../contract/records/interviews';
import { DetailSection } from '../../shell/widgets';
import { useTakes } from '../delivery';
import { paceBand } from '../delivery/measure';
import { ESTIMATE_NOTE } from './alignment';
import { replayAnswers, type ReplayAnswer } from './answers';
import { ReplayPlayer, type PlayerState } from './player';
import { TakeTimeline, type Playback } from './TakeTimeline';
import { useStoredAudio } from './useStoredAudio';
import './replay.css';

export const NOT_KEPT_TEXT = '本机没有这次回答的录音（只保留最近 20 场面试、至多 200 MB），时间轴来自保存的表达分析数据。';

const EXCERPT_CHARS = 60;
const excerpt = (text: string) => {
  const chars = [...text.replace(/\s+/g, ' ').trim()];
  return chars.length > EXCERPT_CHARS ? `${chars.slice(0, EXCERPT_CHARS).join('')}…` : chars.join('');
};

const scoreClass = (score: number) => (score >= 70 ? 'replay-score-high' : score >= 40 ? 'replay-score-middle' : 'replay-score-low');

interface AnswerReplayProps {
  answer: ReplayAnswer;
  player: ReplayPlayer;
  state: PlayerState;
  /** The take's audio is on this machine; null while that is being looked up. */
  stored: boolean | null;
}

function AnswerReplay({ answer, player, state, stored }: AnswerReplayProps) {
  const take = answer.take.id ?? '';
  const active = state.take === take && take !== '';
  const playing = active && state.state === 'playing';
  const playback: Playback | null = stored ? { player, take, active, playing } : null;
  return (
    <li className="replay-answer">
      <div className="replay-answer-head">
        <strong>{`第 ${answer.number} 次回答`}</strong>
        {answer.pace !== null ? <span className="replay-pace">{`语速 ${answer.pace} 字/分 · ${paceBand(answer.pace)}`}</span> : null}
        {answer.review ? (
          <span className={`replay-score ${scoreClass(answer.review.score)}`} aria-label={`逐题点评 ${answer.review.score} 分`}>
            {`${answer.review.score} 分`}
          </span>
        ) : null}
      </div>
      <p className="replay-excerpt">{excerpt(answer.text)}</p>
      {answer.review?.reason ? <p className="replay-reason">{answer.review.reason}</p> : null}
      <div className="replay-body">
        {playback ? (
          <div className="replay-controls">
            <button
              type="button"
              className="icon-button replay-play"
              aria-label={playing ? '暂停' : '播放回答'}
              onClick={() => (playing ? player.pause() : void player.play(take))}
            >
              {playing ? <Pause size={16} /> : <Play size={16} />}
            </button>
            <button type="button" className="icon-button" aria-label="停止" disabled={!active} onClick={() => player.stop()}>
              <Square size={14} />
            </button>
          </div>
        ) : null}
        <TakeTimeline timeline={answer.timeline} playback={playback} />
      </div>
      {stored === false ? <p className="replay-note">{NOT_KEPT_TEXT}</p> : null}
    </li>
  );
}

/** Each spoken answer of the interview with its timeline, played back from this machine where its audio is kept. */
export function ReplaySection({ record, reviews }: { record: InterviewRecord; reviews: AnswerReview[] }) {
  const takes = useTakes(record.id);
  const answers = useMemo(() => {
    const transcript = Array.isArray(record.transcript) ? (record.transcript as TranscriptMessage[]) : [];
    return replayAnswers(transcript, takes, reviews);
  }, [record.transcript, takes, reviews]);
  const stored = useStoredAudio(record.id);
  const player = useMemo(() => new ReplayPlayer(record.id), [record.id]);
  useEffect(() => () => player.dispose(), [player]);
  const state = useSyncExternalStore(player.subscribe, player.snapshot);
  if (answers.length === 0) return null;
  return (
    <DetailSection title="回答回放">
      <p className="replay-hint">{`点击时间轴或标记，从那里开始播放。口头禅的${ESTIMATE_NOTE}。`}</p>
      {state.problem !== '' ? (
        <p className="replay-note" role="alert">
          {state.problem}
        </p>
      ) : null}
      <ol className="replay-answers">
        {answers.map((answer) => (
          <AnswerReplay
            key={answer.number}
            answer={answer}
            player={player}
            state={state}
            stored={stored === null ? null : answer.take.id !== undefined && stored.has(answer.take.id)}
          />
        ))}
      </ol>
    </DetailSection>
  );
}
