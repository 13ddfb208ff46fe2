import { afterEach, describe, expect, it, vi } from 'vitest';
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { barHeights, BulletList, Markdown, MiniBarChart, Modal, Pager, RadarChart, radarRadii, ScoreRing, StatTile, trendPoints, UsageTrendChart } from '.';
import { formatDateTime, formatDuration, formatThousands } from './text';

afterEach(cleanup);

describe('markdown renderer', () => {
  const html = (text: string) => render(<Markdown text={text} />).container.querySelector('.markdown')!;

  it.each([
    ['## 标题', 'h4', '标题'],
    ['# 一级', 'h3', '一级'],
    ['### 三级', 'h5', '三级'],
    ['#### 四级', 'p', '#### 四级'],
    ['-没有空格', 'p', '-没有空格'],
    ['#没有空格', 'p', '#没有空格'],
  ])('%s becomes <%s>', (line, tag, text) => {
    const root = html(line);
    expect(root.firstElementChild!.tagName.toLowerCase()).toBe(tag);
    expect(root.textContent).toBe(text);
  });

  it('bullets and numbered rows', () => {
    const root = html('- 要点\n* 另一个\n3. 第三步');
    const rows = root.querySelectorAll('.md-item');
    expect(rows).toHaveLength(3);
    expect(rows[0].querySelector('.md-dot')).not.toBeNull();
    expect(rows[0].textContent).toBe('要点');
    expect(rows[2].querySelector('strong')!.textContent).toBe('3.');
    expect(rows[2].textContent).toBe('3.第三步');
  });

  it('bold runs lose their asterisks; a lone pair stays; only-asterisk pieces vanish', () => {
    const root = html('这是 **重点** 内容\n单独 ** 星号\n****');
    const [first, second, third] = Array.from(root.children);
    expect(first.querySelector('strong')!.textContent).toBe('重点');
    expect(first.textContent).toBe('这是 重点 内容');
    expect(second.textContent).toBe('单独 ** 星号');
    expect(third.textContent).toBe('');
  });

  it('blank or space-only lines become line breaks, carriage returns are trimmed', () => {
    const root = html('一\r\n   \r\n二');
    expect(Array.from(root.children).map((el) => el.tagName.toLowerCase())).toEqual(['p', 'br', 'p']);
    expect(root.textContent).toBe('一二');
  });

  it('never interprets markup', () => {
    const root = html('<img src=x onerror=alert(1)> **<b>粗</b>**');
    expect(root.querySelector('img')).toBeNull();
    expect(root.querySelector('b')).toBeNull();
    expect(root.textContent).toBe('<img src=x onerror=alert(1)> <b>粗</b>');
  });
});

describe('pager', () => {
  it('is hidden for one page', () => {
    const { container } = render(<Pager page={1} total={8} onChange={() => undefined} />);
    expect(container.innerHTML).toBe('');
  });

  it('shows the page text and moves by one', () => {
    const onChange = vi.fn();
    render(<Pager page={1} total={9} onChange={onChange} />);
    expect(screen.getByText('第 1 / 2 页')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: '上一页' })).toBeDisabled();
    fireEvent.click(screen.getByRole('button', { name: '下一页' }));
    expect(onChange).toHaveBeenCalledWith(2);
  });

  it('disables next on the last page and honours the page size', () => {
    render(<Pager page={3} total={25} pageSize={10} onChange={() => undefined} />);
    expect(screen.getByText('第 3 / 3 页')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: '下一页' })).toBeDisabled();
    expect(screen.getByRole('button', { name: '上一页' })).toBeEnabled();
  });
});

describe('text utilities', () => {
  it.each([
    [0, '0分0秒'],
    [59, '0分59秒'],
    [125, '2分5秒'],
    [3600, '60分0秒'],
  ])('duration %i gives %s', (seconds, text) => {
    expect(formatDuration(seconds)).toBe(text);
  });

  it('date-time text is MM/DD HH:mm in local time', () => {
    expect(formatDateTime(new Date(2024, 4, 9, 8, 5).toISOString())).toBe('05/09 08:05');
    expect(formatDateTime(new Date(2024, 11, 31, 23, 59).toISOString())).toBe('12/31 23:59');
    expect(formatDateTime('')).toBe('');
    expect(formatDateTime(undefined)).toBe('');
    expect(formatDateTime('不是时间')).toBe('不是时间');
  });

  it('thousands separators', () => {
    expect(formatThousands(1234567)).toBe('1,234,567');
    expect(formatThousands(999)).toBe('999');
    expect(formatThousands(0)).toBe('0');
  });
});

describe('charts', () => {
  it('mini bars: 0 and 50 draw 8 and 100 percent; empty is one bar', () => {
    expect(barHeights([0, 50])).toEqual([8, 100]);
    render(<MiniBarChart values={[]} label="得分" />);
    expect(screen.getByText('最近 1 次')).toBeInTheDocument();
  });

  it('mini bars on a fixed scale: a score of 30 out of 100 is 30 percent, a value above the scale sets it', () => {
    expect(barHeights([30, 60], 100)).toEqual([30, 60]);
    expect(barHeights([3], 100)).toEqual([8]);
    expect(barHeights([50, 200], 100)).toEqual([25, 100]);
  });

  it('trend: one item lies at x = 0; no items give fourteen flat points', () => {
    expect(trendPoints([{ date: '2024-05-09', total: 10 }])).toEqual([{ x: 0, y: 14 }]);
    const flat = trendPoints([]);
    expect(flat).toHaveLength(14);
    expect(flat[13]).toEqual({ x: 100, y: 92 });
  });

  it('trend labels and total', () => {
    render(<UsageTrendChart items={[{ date: '2024-05-01', total: 1200 }, { date: '2024-05-02', total: 800 }]} />);
    expect(screen.getByText('05-01')).toBeInTheDocument();
    expect(screen.getByText('05-02')).toBeInTheDocument();
    expect(screen.getByText('合计 2,000 Token')).toBeInTheDocument();
    expect(screen.getByRole('img', { name: '近14天Token用量折线图' })).toBeInTheDocument();
  });

  it('radar: first six items, low scores drawn at radius 3.2', () => {
    const items = Array.from({ length: 7 }, (_, i) => ({ title: `维度${i}`, score: i === 0 ? 2 : 100 }));
    expect(radarRadii(items)).toEqual([3.2, 80, 80, 80, 80, 80]);
    render(<RadarChart items={items} />);
    expect(screen.queryByText('维度6')).toBeNull();
    render(<RadarChart items={[]} />);
    expect(screen.getByText('暂无维度数据')).toBeInTheDocument();
  });

  it('score ring shows 130 unchanged with a full ring', () => {
    const { container } = render(<ScoreRing value={130} />);
    expect(screen.getByText('130')).toBeInTheDocument();
    expect(screen.getByText('综合分')).toBeInTheDocument();
    expect(container.querySelector('.score-ring')!.getAttribute('data-sweep')).toBe('360');
  });
});

describe('small widgets', () => {
  it('bullet list falls back to its muted text', () => {
    render(<BulletList items={[]} />);
    expect(screen.getByText('暂无真实分析内容')).toBeInTheDocument();
  });

  it('stat tile is a button only with a press callback', () => {
    const onPress = vi.fn();
    render(<StatTile label="剩余" value={12} suffix="分钟" onPress={onPress} />);
    fireEvent.click(screen.getByRole('button'));
    expect(onPress).toHaveBeenCalled();
  });

  it('modal closes on a press on the mask only', () => {
    const onClose = vi.fn();
    render(
      <Modal title="标题" onClose={onClose}>
        <p>内容</p>
      </Modal>,
    );
    fireEvent.mouseDown(screen.getByText('内容'));
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.mouseDown(document.querySelector('.modal-mask')!);
    expect(onClose).toHaveBeenCalledTimes(1);
    fireEvent.click(screen.getByRole('button', { name: '关闭' }));
    expect(onClose).toHaveBeenCalledTimes(2);
  });
});
