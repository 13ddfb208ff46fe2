import { describe, expect, it } from 'vitest';
import { addHonor } from './HonorsPanel';

describe('addHonor', () => {
  it.each<[string[], string, string[]]>([
    [[], ' PMP ', ['PMP']],
    [['PMP'], 'PMP', ['PMP']],
    [['PMP'], '   ', ['PMP']],
    [['PMP'], '英语六级', ['PMP', '英语六级']],
  ])('%j + %j gives %j', (honors, input, result) => {
    expect(addHonor(honors, input)).toEqual(result);
  });
});
