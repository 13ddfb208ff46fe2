// The part of the `qrcode` package the page uses in the browser. The package's own type declarations
// also describe its Node-only API (files, streams) and so would bring Node's globals into the page.

export interface QrImageOptions {
  errorCorrectionLevel?: 'L' | 'M' | 'Q' | 'H';
  margin?: number;
  width?: number;
  type?: 'image/png' | 'image/jpeg' | 'image/webp';
  color?: { dark?: string; light?: string };
}

declare const QRCode: {
  /** The code as an image data URL; rejects when the text cannot be encoded. */
  toDataURL(text: string, options?: QrImageOptions): Promise<string>;
};

export default QRCode;
