import { beforeEach, describe, expect, it } from 'vitest';
import { addTerm, GLOSSARY_FULL_TEXT, readGlossary, removeTerm, TERM_TOO_LONG_TEXT } from './glossary';
import { SessionStore } from './session';
import { clearUserData } from './userData';

const signInAs = (mobile: string) => SessionStore.save({ access: 'token', mobile });

beforeEach(() => {
  localStorage.clear();
  signInAs('13800000001');
});

describe('the glossary', () => {
  it.each<[string, string[], string, string[]]>([
    ['a new term goes to the end', ['Kafka'], 'Redis', ['Kafka', 'Redis']],
    ['blanks around and inside are tidied', [], '  Spring \n Boot ', ['Spring Boot']],
    ['a term already there in another case is ignored', ['Redis'], 'REDIS', ['Redis']],
    ['a full-width spelling of a known term is ignored', ['Redis'], 'Ｒｅｄｉｓ', ['Redis']],
    ['a blank term adds nothing', ['Redis'], '   ', ['Redis']],
    ['a term of exactly 30 characters is kept', [], '术'.repeat(30), ['术'.repeat(30)]],
  ])('%s', (_name, before, typed, after) => {
    before.forEach((term) => addTerm(term));
    const result = addTerm(typed);
    expect(result).toEqual({ added: true, terms: after });
    expect(readGlossary()).toEqual(after);
  });

  it.each<[string, string[], string, string]>([
    ['a term longer than 30 characters', [], '术'.repeat(31), TERM_TOO_LONG_TEXT],
    ['a 51st term', Array.from({ length: 50 }, (_, index) => `术语${index}`), '灰度发布', GLOSSARY_FULL_TEXT],
  ])('refuses %s and keeps the list', (_name, before, typed, problem) => {
    before.forEach((term) => addTerm(term));
    expect(addTerm(typed)).toEqual({ added: false, problem });
    expect(readGlossary()).toEqual(before);
  });

  it('still ignores a duplicate when the list is full', () => {
    Array.from({ length: 50 }, (_, index) => addTerm(`术语${index}`));
    expect(addTerm('术语7')).toMatchObject({ added: true });
  });

  it('removes a term', () => {
    ['Go', 'Kafka', 'Redis'].forEach((term) => addTerm(term));
    expect(removeTerm('Kafka')).toEqual(['Go', 'Redis']);
    expect(readGlossary()).toEqual(['Go', 'Redis']);
  });

  it('keeps each user their own terms, past a sign-out, and forgets them with the account', () => {
    addTerm('Kafka');
    signInAs('13800000002');
    expect(readGlossary()).toEqual([]);
    addTerm('PyTorch');

    clearUserData('signed-out');
    SessionStore.clear();
    expect(readGlossary()).toEqual([]);
    signInAs('13800000001');
    expect(readGlossary()).toEqual(['Kafka']);

    clearUserData('account-deleted');
    expect(readGlossary()).toEqual([]);
    signInAs('13800000002');
    expect(readGlossary()).toEqual(['PyTorch']);
  });

  it('reads a damaged entry as an empty glossary, and drops what no glossary could hold', () => {
    localStorage.setItem('qurel.glossary.13800000001', '{not json');
    expect(readGlossary()).toEqual([]);
    localStorage.setItem('qurel.glossary.13800000001', JSON.stringify(['Go', 7, '', '术'.repeat(31), 'Redis']));
    expect(readGlossary()).toEqual(['Go', 'Redis']);
  });
});
