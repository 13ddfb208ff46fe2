import { afterEach, describe, expect, it, vi } from 'vitest';
import { cleanup, render, screen } from '@testing-library/react';
import { ReportDialog } from './ReportDialog';

afterEach(cleanup);

describe('resume analysis report', () => {
  it.each([
    ['rules', 1],
    ['model', 0],
    [undefined, 0],
  ] as const)('marks a report made by %s as an estimate %i times', (engine, marks) => {
    render(<ReportDialog report={{ score: 58, summary: '经历完整，缺少量化结果', engine }} onClose={vi.fn()} />);
    expect(screen.getByText('经历完整，缺少量化结果')).toBeInTheDocument();
    expect(screen.queryAllByRole('button', { name: '离线估算' })).toHaveLength(marks);
  });
});
