import { randomInt, timingSafeEqual } from 'node:crypto';
import type { FastifyInstance } from 'fastify';
import type { LoginAnswer } from '../../../interface/service/records.ts';
import type { ServiceContext } from '../context.ts';
import { BodyReader } from '../http/reader.ts';
import { fail } from '../http/result.ts';
import { unguarded } from '../http/routing.ts';

const CODE_LIFETIME_MS = 5 * 60 * 1000;
const RESEND_INTERVAL_MS = 60 * 1000;
const MAX_FAILED_ATTEMPTS = 5;
const LOCK_MS = 10 * 60 * 1000;
const MOBILE = /^1[3-9]\d{9}$/;
const LOCKED = '验证码错误次数过多，请 10 分钟后再试';

const readMobile = (reader: BodyReader): string => {
  const mobile = reader.text('mobile', { label: '手机号', max: 20, required: '请输入手机号', trim: true });
  if (!reader.failure && !MOBILE.test(mobile)) reader.failure = fail(400, '请输入正确的 11 位手机号');
  return mobile;
};

const sameHash = (a: string, b: string): boolean =>
  a.length === b.length && a.length > 0 && timingSafeEqual(Buffer.from(a), Buffer.from(b));

export function authRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  const { sms, users } = ctx.stores;

  app.post(
    '/api/app/send_phone_sms_code/',
    unguarded(async (request) => {
      const reader = new BodyReader(request.body);
      const mobile = readMobile(reader);
      if (reader.failure) return reader.failure;
      const time = Date.now();
      const previous = await sms.get(mobile);
      // A code sent now could not be used until the lock ends.
      if (previous && previous.locked_until > time) return fail(429, LOCKED);
      if (previous && time - previous.sent_at < RESEND_INTERVAL_MS) {
        const wait = Math.ceil((RESEND_INTERVAL_MS - (time - previous.sent_at)) / 1000);
        return fail(429, `验证码发送过于频繁，请 ${wait} 秒后再试`);
      }
      const code = ctx.config.fixedSmsCode || String(randomInt(0, 1000000)).padStart(6, '0');
      // Another request (on any instance) may have sent one since the check above.
      if (!(await sms.saveCode(mobile, ctx.hashSmsCode(mobile, code), time, time + CODE_LIFETIME_MS, time - RESEND_INTERVAL_MS))) {
        return fail(429, `验证码发送过于频繁，请 ${RESEND_INTERVAL_MS / 1000} 秒后再试`);
      }
      // There is no SMS gateway: the code goes to the service's log.
      ctx.log.info(`[sms] ${mobile} 验证码 ${code}`);
      return { mobile, expires_in: CODE_LIFETIME_MS / 1000 };
    }),
  );

  app.post(
    '/api/app/phone_login/',
    unguarded(async (request): Promise<LoginAnswer | ReturnType<typeof fail>> => {
      const reader = new BodyReader(request.body);
      const mobile = readMobile(reader);
      const code = reader.text('sms_code', { label: '验证码', max: 10, required: '请输入验证码', trim: true });
      if (reader.failure) return reader.failure;
      if (!/^\d{6}$/.test(code)) return fail(400, '请输入 6 位数字验证码');
      const time = Date.now();
      const record = await sms.get(mobile);
      if (record && record.locked_until > time) return fail(429, LOCKED);
      const live = record !== null && record.code_hash !== '' && record.expires_at > time;
      const sentCode = live && sameHash(ctx.hashSmsCode(mobile, code), record.code_hash);
      const fixedCode = ctx.config.fixedSmsCode !== '' && code === ctx.config.fixedSmsCode;
      if (!sentCode && !fixedCode) {
        // Only guesses at a code that was sent count: nobody can lock a number that asked for none.
        if (live) await sms.recordFailure(mobile, MAX_FAILED_ATTEMPTS, time + LOCK_MS);
        return fail(400, live || ctx.config.fixedSmsCode ? '验证码错误，请重新输入' : '验证码已过期或未发送，请重新获取');
      }
      if (fixedCode) await sms.clear(mobile);
      // A code signs in once: of two sign-ins with it at the same moment, only the first gets through.
      else if (!(await sms.consume(mobile, record!.code_hash))) return fail(400, '验证码已过期或未发送，请重新获取');
      const { user } = await users.findOrCreate(mobile);
      const access = await ctx.tokens.issue(Number(user.id));
      return { ...user, token: { access } };
    }),
  );
}
