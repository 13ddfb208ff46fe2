import { describe, expect, it } from 'vitest';
import { paymentQrImage } from './qr';

describe('paymentQrImage', () => {
  it('makes a 280 px PNG of the payment link', async () => {
    const link = 'weixin://wxpay/bizpayurl?pr=AbC123';
    const url = await paymentQrImage(link);
    expect(url.startsWith('data:image/png;base64,')).toBe(true);
    const png = Buffer.from(url.slice('data:image/png;base64,'.length), 'base64');
    expect(png.readUInt32BE(16)).toBe(280);
    expect(png.readUInt32BE(20)).toBe(280);
  });

  it.each([undefined, ''])('fails with the encoder message for the link %j', async (link) => {
    await expect(paymentQrImage(link)).rejects.toThrow('No input text');
  });
});
