// How the answers were spoken, as a section of the exported review (only for interviews measured here).
import type { DeliverySummary } from '../../delivery/answers';
import { quotesOf } from '../../delivery/DeliverySection';
import { seconds } from '../../delivery/measure';
import type { MarkdownSection } from './markdown';

export function deliverySection(summary: DeliverySummary): MarkdownSection {
  const items = [
    `平均语速：${summary.pace === null ? '—' : `${summary.pace} 字/分`}${summary.band ? `（${summary.band}）` : ''}`,
    `停顿：${summary.pauses} 次${summary.pauses > 0 ? `，最长 ${seconds(summary.longestPauseMs)} 秒` : ''}`,
    `口头禅：${summary.fillers} 次，每百字 ${summary.fillersPerHundred}`,
    `已分析回答：${summary.answers} 次${summary.quietAnswers > 0 ? `，${summary.quietAnswers} 次音量偏低` : ''}`,
  ];
  for (const { label, answer } of quotesOf(summary)) items.push(`${label}：第 ${answer.number} 次回答（${answer.figure}）“${answer.excerpt}”`);
  items.push(...summary.tips);
  return { title: '表达分析', items };
}
