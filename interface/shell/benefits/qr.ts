import QRCode from 'qrcode';

/** The payment link as a PNG data URL; rejects with the encoder's message when it cannot be made. */
export function paymentQrImage(codeUrl: string | undefined): Promise<string> {
  return QRCode.toDataURL(codeUrl ?? '', {
    errorCorrectionLevel: 'M',
    margin: 1,
    width: 280,
    type: 'image/png',
    color: { dark: '#000000ff', light: '#ffffffff' },
  });
}
