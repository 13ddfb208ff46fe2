// A PDF printed with a CJK font often carries radical code points in its text layer where the page
// shows ordinary characters ("⼯作经历" for "工作经历"): the font draws both with one glyph. pdf.js
// also splits the line around each of them, so "⼯ 作经历" arrives with a space inside the word.

/** Radicals without a compatibility mapping, each followed by the character the fonts draw for it. */
const SUPPLEMENT_PAIRS =
  '⺂乛⺃乚⺅亻⺉刂⺋㔾⺎兀⺏尣⺐尢⺒巳⺓幺⺔彑⺕彐⺖忄⺘扌⺙攵⺛旡⺞歺⺠民⺡氵⺣灬⺤爫⺦丬⺨犭⺫罒⺭礻⺯糹⺰纟⺱罓⺲罒⺳㓁⺹耂⺺肀⺾艹' +
  '⻁虎⻂衤⻃覀⻅见⻆角⻈讠⻉贝⻋车⻌辶⻐钅⻑長⻒镸⻓长⻔门⻖阝⻘青⻙韦⻚页⻛风⻜飞⻝食⻟飠⻠饣⻢马⻣骨⻤鬼⻥鱼⻦鸟⻧卤⻨麦⻩黄' +
  '⻪黾⻫斉⻬齐⻮齿⻯竜⻰龙⻱龜⻲亀⻳龟' +
  // Simplified fonts draw 户, not the compatibility mapping's 戶, for the door radical.
  '⼾户';

const SUPPLEMENT = new Map<string, string>();
for (let index = 0; index < SUPPLEMENT_PAIRS.length; index += 2) {
  SUPPLEMENT.set(SUPPLEMENT_PAIRS[index], SUPPLEMENT_PAIRS[index + 1]);
}

const RADICAL = '\u2e80-\u2eff\u2f00-\u2fdf';
const WIDE = '\u3000-\u303f\u3400-\u9fff\uff00-\uffef';
// A single space between a radical and a neighbouring wide character is pdf.js's split, not a space.
const SPLIT = new RegExp(`(?<=[${RADICAL}]) (?=[${RADICAL}${WIDE}])|(?<=[${WIDE}]) (?=[${RADICAL}])`, 'g');
const RADICALS = new RegExp(`[${RADICAL}]`, 'g');

/** The text with radicals read as the characters they stand for, and the splits around them closed. */
export function withIdeographs(text: string): string {
  if (!/[\u2e80-\u2fdf]/.test(text)) return text;
  return text.replace(SPLIT, '').replace(RADICALS, (radical) => SUPPLEMENT.get(radical) ?? radical.normalize('NFKC'));
}
