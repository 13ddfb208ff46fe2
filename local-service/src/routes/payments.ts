import { randomBytes } from 'node:crypto';
import { params, signedIn, type RouteGroup } from '../context.ts';
import { BodyReader, pathId } from '../http/reader.ts';
import { fail, notFound } from '../http/result.ts';
import { findProduct, PRODUCTS } from '../products.ts';

const tradeNumber = (): string => {
  const stamp = new Date().toISOString().replace(/\D/g, '').slice(0, 14);
  return `QR${stamp}${randomBytes(4).toString('hex').toUpperCase()}`;
};

/** Orders carry a WeChat Pay link; without a merchant account nothing is charged (see the dev payment endpoint). */
export const paymentRoutes: RouteGroup = async (app, { ctx }) => {
  const { payments, quota } = ctx.stores;

  app.get('/quota/', signedIn(ctx, (_request, user) => quota.get(user.id)));
  app.get('/payments/products/', signedIn(ctx, () => PRODUCTS));
  app.get('/payments/', signedIn(ctx, (_request, user) => payments.list(user.id)));

  app.post(
    '/payments/create/',
    signedIn(ctx, async (request, user) => {
      const reader = new BodyReader(request.body);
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
    }),
  );

  app.get(
    '/payments/:id/',
    signedIn(ctx, async (request, user) => {
      const id = pathId(params(request).id);
      return (id !== null && (await payments.get(user.id, id))) || notFound('订单');
    }),
  );
};
