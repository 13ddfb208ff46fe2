import { randomInt, timingSafeEqual } from 'node:crypto';
import type { RouteGroup } from '../context.ts';
import { bodyOf, endpoints } from '../http/endpoints.ts';
import type { BodyReader } from '../http/reader.ts';
import { fail, type Failure } from '../http/result.ts';
import type { SendRefusal } from '../store/sms.ts';

const CODE_LIFETIME_MS = 5 * 60 * 1000;
const RESEND_INTERVAL_MS = 60 * 1000;
const MAX_FAILED_ATTEMPTS = 5;
const DAY_MS = 24 * 3600 * 1000;
// Daily limits count by the calendar day of China Standard Time, whatever the instance's time zone.
const CHINA_OFFSET_MS = 8 * 3600 * 1000;
const MOBILE = /^1[3-9]\d{9}$/;
const CODE_ENDED = '验证码错误次数过多，请重新获取验证码';
const tooSoon = (waitMs: number) => fail(429, `验证码发送过于频繁，请 ${Math.ceil(waitMs / 1000)} 秒后再试`);
const REFUSALS: Record<Exclude<SendRefusal, 'too-soon'>, Failure> = {
  'mobile-daily': fail(429, '该手机号今日获取验证码次数已达上限，请明天再试'),
  'address-daily': fail(429, '当前网络今日获取验证码次数过多，请明天再试'),
};

const readMobile = (reader: BodyReader<{ mobile: string }>): string => {
  const mobile = reader.text('mobile', { label: '手机号', max: 20, required: '请输入手机号', trim: true });
  if (!reader.failure && !MOBILE.test(mobile)) reader.failure = fail(400, '请输入正确的 11 位手机号');
  return mobile;
};

const sameHash = (a: string, b: string): boolean =>
  a.length === b.length && a.length > 0 && timingSafeEqual(Buffer.from(a), Buffer.from(b));

export const authRoutes: RouteGroup = async (app, { ctx }) => {
  const { open } = endpoints(app, ctx);
  const { sms, users } = ctx.stores;

  open('POST send_phone_sms_code/', async (request) => {
    const reader = bodyOf(request);
    const mobile = readMobile(reader);
    if (reader.failure) return reader.failure;
    const time = Date.now();
    const previous = await sms.get(mobile);
    if (previous && time - previous.sent_at < RESEND_INTERVAL_MS) return tooSoon(RESEND_INTERVAL_MS - (time - previous.sent_at));
    const code = ctx.config.fixedSmsCode || String(randomInt(0, 1000000)).padStart(6, '0');
    const refused = await sms.send({
      mobile,
      address: request.ip,
      codeHash: ctx.hashSmsCode(mobile, code),
      sentAt: time,
      expiresAt: time + CODE_LIFETIME_MS,
      resendAfter: time - RESEND_INTERVAL_MS,
      day: Math.floor((time + CHINA_OFFSET_MS) / DAY_MS),
      limits: ctx.config.smsLimits,
    });
    // 'too-soon': another request (on any instance) sent one since the check above.
    if (refused) return refused === 'too-soon' ? tooSoon(RESEND_INTERVAL_MS) : REFUSALS[refused];
    // There is no SMS gateway: the code goes to the service's log.
    ctx.log.info(`[sms] ${mobile} 验证码 ${code}`);
    return { mobile, expires_in: CODE_LIFETIME_MS / 1000 };
  });

  open('POST phone_login/', async (request) => {
    const reader = bodyOf(request);
    const mobile = readMobile(reader);
    const code = reader.text('sms_code', { label: '验证码', max: 10, required: '请输入验证码', trim: true });
    if (reader.failure) return reader.failure;
    if (!/^\d{6}$/.test(code)) return fail(400, '请输入 6 位数字验证码');
    const time = Date.now();
    const record = await sms.get(mobile);
    const live = record !== null && record.code_hash !== '' && record.expires_at > time;
    const sentCode = live && sameHash(ctx.hashSmsCode(mobile, code), record.code_hash);
    const fixedCode = ctx.config.fixedSmsCode !== '' && code === ctx.config.fixedSmsCode;
    if (!sentCode && !fixedCode) {
      // Only guesses at a code that was sent count; too many end that code, never the number.
      const ended = live
        ? await sms.recordFailure(mobile, record.code_hash, MAX_FAILED_ATTEMPTS)
        : record !== null && record.failed_attempts >= MAX_FAILED_ATTEMPTS;
      if (ended) return fail(400, CODE_ENDED);
      return fail(400, live || ctx.config.fixedSmsCode ? '验证码错误，请重新输入' : '验证码已过期或未发送，请重新获取');
    }
    if (fixedCode) await sms.clear(mobile);
    // A code signs in once: of two sign-ins with it at the same moment, only the first gets through.
    else if (!(await sms.consume(mobile, record!.code_hash))) return fail(400, '验证码已过期或未发送，请重新获取');
    const { user } = await users.findOrCreate(mobile);
    const access = await ctx.tokens.issue(Number(user.id));
    return { ...user, token: { access } };
  });
};
