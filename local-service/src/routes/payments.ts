import { randomBytes } from 'node:crypto';
import type { RouteGroup } from '../context.ts';
import { bodyOf, endpoints } from '../http/endpoints.ts';
import { pathId } from '../http/reader.ts';
import { fail, notFound } from '../http/result.ts';
import { findProduct, PRODUCTS } from '../products.ts';

const tradeNumber = (): string => {
  const stamp = new Date().toISOString().replace(/\D/g, '').slice(0, 14);
  return `QR${stamp}${randomBytes(4).toString('hex').toUpperCase()}`;
};

/** Orders carry a WeChat Pay link; without a merchant account nothing is charged (see the dev payment endpoint). */
export const paymentRoutes: RouteGroup = async (app, { ctx }) => {
  const { signedIn } = endpoints(app, ctx);
  const { payments, quota } = ctx.stores;

  signedIn('GET quota/', (_request, user) => quota.get(user.id));
  signedIn('GET payments/products/', () => [...PRODUCTS]);
  signedIn('GET payments/', (_request, user) => payments.list(user.id));

  signedIn('POST payments/create/', async (request, user) => {
    const reader = bodyOf(request);
    const productId = reader.text('product_id', { label: '商品', max: 50, required: '请选择要购买的商品', trim: true });
    if (reader.failure) return reader.failure;
    const product = findProduct(productId);
    if (!product) return notFound('商品');
    if (product.member_days > 0 && (await quota.isMember(user.id))) return fail(409, '你已是 PRO 会员，会员到期后可再次购买月卡');
    return payments.create(user.id, {
      product_id: product.id,
      product_name: product.name,
      amount_fen: product.amount_fen,
      out_trade_no: tradeNumber(),
      code_url: `weixin://wxpay/bizpayurl?pr=${randomBytes(8).toString('base64url')}`,
    });
  });

  signedIn('GET payments/:id/', async (request, user) => {
    const id = pathId(request.params.id);
    return (id !== null && (await payments.get(user.id, id))) || notFound('订单');
  });
};
