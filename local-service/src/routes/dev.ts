import type { RouteGroup } from '../context.ts';
import { bodyOf, endpoints } from '../http/endpoints.ts';
import { pathId, type BodyReader } from '../http/reader.ts';
import { fail, notFound } from '../http/result.ts';
import { findProduct } from '../products.ts';

/** Development endpoints (LOCAL_SERVICE_DEV=1 only): stand-ins for the administrators and WeChat Pay. */
export const devRoutes: RouteGroup = async (app, { ctx }) => {
  const { open } = endpoints(app, ctx);
  const { users, notices, quota, payments, feedbacks } = ctx.stores;

  const userOf = async (reader: BodyReader<{ mobile: string }>): Promise<number | null> => {
    const mobile = reader.text('mobile', { label: '手机号', max: 20, required: '请提供手机号', trim: true });
    return reader.failure ? null : users.idByMobile(mobile);
  };

  open('POST notices', async (request) => {
    const reader = bodyOf(request);
    const userId = await userOf(reader);
    const title = reader.text('title', { label: '标题', max: 200, required: '请提供通知标题' });
    const content = reader.text('content', { label: '内容', max: 20000, required: '请提供通知内容' });
    const type = reader.text('notice_type', { label: '通知类型', max: 50 }) || '系统公告';
    if (reader.failure) return reader.failure;
    if (userId === null) return notFound('用户');
    return notices.publish(userId, title, content, type);
  });

  open('POST quota', async (request) => {
    const reader = bodyOf(request);
    const userId = await userOf(reader);
    const settings = {
      interview_minutes_remaining: reader.optionalInt('interview_minutes_remaining', { label: '剩余分钟', min: 0, max: 10_000_000 }),
      token_used: reader.optionalInt('token_used', { label: '已用 token', min: 0, max: 1e12 }),
      token_limit: reader.optionalInt('token_limit', { label: 'token 上限', min: 0, max: 1e12 }),
      member_level: reader.optionalText('member_level', { label: '会员等级', max: 20, trim: true }),
    };
    if (reader.failure) return reader.failure;
    if (userId === null) return notFound('用户');
    return quota.set(userId, settings);
  });

  open('POST payments/:id/pay', async (request) => {
    const id = pathId(request.params.id);
    // The order turns paid only together with its credit, so a crash between them loses neither.
    const paid = id === null ? null : await ctx.stores.together(async (tx) => {
      const order = await tx.payments.markPaid(id);
      const product = order && findProduct(order.productId);
      if (order?.credited && product) await tx.quota.credit(order.userId, product);
      return order;
    });
    if (!paid) return notFound('订单');
    if (paid.order.status !== 'paid') return fail(409, '订单已关闭，无法支付');
    return (await payments.get(paid.userId, Number(paid.order.id))) ?? notFound('订单');
  });

  open('POST feedbacks/reply', async (request) => {
    const reader = bodyOf(request);
    const userId = await userOf(reader);
    const content = reader.text('content', { label: '回复内容', max: 20000, required: '请提供回复内容' });
    if (reader.failure) return reader.failure;
    if (userId === null) return notFound('用户');
    const feedback = await feedbacks.newest(userId);
    if (!feedback) return fail(404, '该用户还没有提交反馈');
    return ctx.stores.together(async (tx) => {
      await tx.feedbacks.markReplied(Number(feedback.id));
      return tx.notices.publish(userId, '意见反馈回复', `${content}\n\n你的反馈：${feedback.content}`, '反馈回复');
    });
  });
};
