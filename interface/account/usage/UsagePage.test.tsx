import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, render, screen } from '@testing-library/react';
import { SessionStore } from '../../service';
import { tokenExpiringIn } from '../../testing/tokens';
import { UsagePage } from './UsagePage';

// The remote service lies outside this machine: its answers are given per path.
let answers: Record<string, unknown>;

beforeEach(() => {
  SessionStore.save({ access: tokenExpiringIn(3600) });
  answers = {};
  vi.stubGlobal(
    'fetch',
    vi.fn(async (url: string) => {
      const path = new URL(url).pathname.replace('/api/app/', '');
      if (!(path in answers)) return new Response(JSON.stringify({ code: 5000, msg: '服务暂不可用' }), { status: 500 });
      return new Response(JSON.stringify({ code: 2000, msg: 'ok', data: answers[path] }), { status: 200 });
    }),
  );
});

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
  localStorage.clear();
});

const flush = () => act(async () => {});
const tileTexts = () => Array.from(document.querySelectorAll('.usage-tiles .stat-tile')).map((tile) => tile.textContent);

describe('usage page', () => {
  it('shows zeros without a quota and keeps loading when neither report nor substitute can be had', async () => {
    answers['analyses/'] = [];
    answers['questions/'] = [];
    render(<UsagePage />);
    await flush();
    expect(tileTexts()).toEqual(['剩余 Token 额度0', '语音面试额度0 分钟', '已使用 Token0', '总 Token 额度0']);
    expect(document.querySelector('.loading-indicator')).not.toBeNull();
    expect(screen.queryByText('调用来源')).toBeNull();
  });

  it('reads a report with missing numbers and lists as empty', async () => {
    answers['quota/'] = { token_used: 1234567, token_limit: 1000000, interview_minutes_remaining: 12 };
    answers['analyses/token-usage/'] = {};
    render(<UsagePage />);
    await flush();
    expect(tileTexts()).toEqual([
      '剩余 Token 额度0',
      '语音面试额度12 分钟',
      '已使用 Token1,234,567',
      '总 Token 额度1,000,000',
      'Token 总用量0',
      '模拟面试时长0分0秒',
      '面试次数0',
      '调用来源0',
    ]);
    expect(screen.getByText('功能 Token 用量分布')).toBeInTheDocument();
    expect(screen.getByText('暂无 AI 调用记录')).toBeInTheDocument();
    expect(screen.getByText('合计 0 Token')).toBeInTheDocument();
  });

  it('labels the features, keeps the report order and shows unknown sources by their text', async () => {
    answers['analyses/token-usage/'] = {
      total: 15000,
      interview_seconds: 75,
      interview_count: 1,
      items: [
        { source: 'smart_answer', total: 2500 },
        { source: 'voice_clone', total: 10000 },
        { source: '', total: 2500 },
      ],
      daily: [{ date: '2026-05-01', total: 15000 }],
    };
    render(<UsagePage />);
    await flush();
    const rows = Array.from(document.querySelectorAll('.usage-feature-row'));
    expect(rows.map((row) => row.textContent)).toEqual(['智能回答2,500', 'voice_clone10,000', '其他2,500']);
    expect(rows.map((row) => (row.querySelector('.usage-feature-bar') as HTMLElement).style.width)).toEqual(['25%', '100%', '25%']);
    expect(tileTexts().slice(4)).toEqual(['Token 总用量15,000', '模拟面试时长1分15秒', '面试次数1', '调用来源3']);
  });

  it('builds the substitute from the user records when the report fails', async () => {
    answers['analyses/'] = [{ id: 1, analysis_type: 'match' }];
    answers['questions/'] = [];
    answers['interviews/'] = [
      { id: 1, status: 'completed', duration_seconds: 300 },
      { id: 2, status: 'completed', duration_seconds: 420 },
      { id: 3, status: 'in_progress', duration_seconds: 999 },
    ];
    render(<UsagePage />);
    await flush();
    expect(tileTexts().slice(4)).toEqual(['AI 业务记录3', '模拟面试时长12分0秒', '面试次数2', '调用来源2']);
    expect(screen.getByText('真实功能调用分布')).toBeInTheDocument();
    expect(Array.from(document.querySelectorAll('.usage-feature-row')).map((row) => row.textContent)).toEqual(['岗位匹配度1 次', '面试复盘2 次']);
  });
});
