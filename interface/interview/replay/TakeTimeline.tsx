import { useEffect, useRef, type MouseEvent } from 'react';
import { clock, markText, markTip, type Mark, type Timeline } from './alignment';
import type { ReplayPlayer } from './player';

export interface Playback {
  player: ReplayPlayer;
  take: string;
  /** This take is the one playing or paused. */
  active: boolean;
  playing: boolean;
}

interface TakeTimelineProps {
  timeline: Timeline;
  /** Present only when the take's audio is on this machine. */
  playback: Playback | null;
}

const percent = (ms: number, durationMs: number) => `${Math.min(100, Math.max(0, (ms / durationMs) * 100))}%`;

/**
 * Moves the play position and the time text with the output's clock, straight on the elements:
 * a frame of playback re-renders nothing.
 */
function usePlayhead(playback: Playback | null, durationMs: number) {
  const head = useRef<HTMLSpanElement>(null);
  const time = useRef<HTMLSpanElement>(null);
  useEffect(() => {
    const show = (ms: number) => {
      if (head.current) head.current.style.left = percent(ms, durationMs);
      if (time.current) time.current.textContent = `${clock(ms)} / ${clock(durationMs)}`;
    };
    if (!playback?.active) {
      show(0);
      return undefined;
    }
    const { player } = playback;
    show(player.positionMs());
    if (!playback.playing) return undefined;
    let frame = requestAnimationFrame(function step() {
      show(player.positionMs());
      frame = requestAnimationFrame(step);
    });
    return () => cancelAnimationFrame(frame);
  }, [playback, durationMs]);
  return { head, time };
}

function MarkPin({ mark, durationMs, onPlay }: { mark: Mark; durationMs: number; onPlay?: (ms: number) => void }) {
  const className = `replay-pin replay-pin-${mark.kind}`;
  const style =
    mark.kind === 'pause' ? { left: percent(mark.atMs, durationMs), width: percent(mark.lengthMs, durationMs) } : { left: percent(mark.atMs, durationMs) };
  if (!onPlay) return <span className={className} style={style} title={markTip(mark)} />;
  return (
    <button
      type="button"
      className={className}
      style={style}
      title={`${markTip(mark)}；点击从这里播放`}
      aria-label={`从${markText(mark)}处播放`}
      onClick={(event) => {
        event.stopPropagation();
        onPlay(mark.atMs);
      }}
    />
  );
}

/** The take laid out in time: speech, pauses and filler words; a click plays from that point. */
export function TakeTimeline({ timeline, playback }: TakeTimelineProps) {
  const { durationMs, segments, marks } = timeline;
  const { head, time } = usePlayhead(playback, durationMs);
  const play = playback ? (ms: number) => void playback.player.play(playback.take, ms) : undefined;
  const seek = (event: MouseEvent<HTMLDivElement>) => {
    if (!play) return;
    const box = event.currentTarget.getBoundingClientRect();
    play(((event.clientX - box.left) / box.width) * durationMs);
  };
  return (
    <div className="replay-timeline">
      <div className={play ? 'replay-track replay-track-live' : 'replay-track'} onClick={seek} role="group" aria-label="回答时间轴">
        {segments.map(([start, end]) => (
          <span key={start} className="replay-speech" style={{ left: percent(start, durationMs), width: percent(end - start, durationMs) }} title={`说话 ${clock(start)}–${clock(end)}`} />
        ))}
        {marks.map((mark, index) => (
          <MarkPin key={index} mark={mark} durationMs={durationMs} onPlay={play} />
        ))}
        {playback ? <span ref={head} className="replay-head" aria-hidden="true" /> : null}
      </div>
      <div className="replay-scale">
        <span>00:00</span>
        {playback ? <span ref={time} className="replay-time" role="timer" aria-label="播放位置" /> : null}
        <span>{clock(durationMs)}</span>
      </div>
      {marks.length > 0 ? (
        <ul className="replay-marks" aria-label="停顿与口头禅">
          {marks.map((mark, index) => (
            <li key={index}>
              {play ? (
                <button type="button" className={`replay-chip replay-chip-${mark.kind}`} title={`${markTip(mark)}；点击从这里播放`} onClick={() => play(mark.atMs)}>
                  {markText(mark)}
                </button>
              ) : (
                <span className={`replay-chip replay-chip-${mark.kind}`} title={markTip(mark)}>
                  {markText(mark)}
                </span>
              )}
            </li>
          ))}
        </ul>
      ) : (
        <p className="replay-none">没有停顿和口头禅</p>
      )}
    </div>
  );
}
