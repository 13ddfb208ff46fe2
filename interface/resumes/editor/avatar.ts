// The avatar is stored inside the profile and sent with every autosave, so the picked photo is
// scaled down and re-encoded as JPEG before it is kept.

export const AVATAR_MAX_SIDE = 512;
export const AVATAR_QUALITY = 0.88;
export const AVATAR_READ_FAILED = '头像图片读取失败，请选择 PNG 或 JPG 图片';

/** Size that keeps the aspect ratio with the longer side at most maxSide (never enlarged). */
export function fittedSize(width: number, height: number, maxSide = AVATAR_MAX_SIDE): { width: number; height: number } {
  const scale = Math.min(1, maxSide / Math.max(width, height));
  return { width: Math.max(1, Math.round(width * scale)), height: Math.max(1, Math.round(height * scale)) };
}

function loadImage(file: Blob): Promise<HTMLImageElement> {
  const address = URL.createObjectURL(file);
  return new Promise<HTMLImageElement>((resolve, reject) => {
    const image = new Image();
    image.onload = () => resolve(image);
    image.onerror = () => reject(new Error(AVATAR_READ_FAILED));
    image.src = address;
  }).finally(() => URL.revokeObjectURL(address));
}

/** The picked image as a JPEG data URL whose longer side is at most 512 px. */
export async function avatarDataUrl(file: Blob): Promise<string> {
  const image = await loadImage(file);
  const { width, height } = fittedSize(image.naturalWidth, image.naturalHeight);
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  const context = canvas.getContext('2d');
  if (!context) throw new Error(AVATAR_READ_FAILED);
  // JPEG has no transparency: a transparent PNG would otherwise turn black.
  context.fillStyle = '#ffffff';
  context.fillRect(0, 0, width, height);
  context.drawImage(image, 0, 0, width, height);
  return canvas.toDataURL('image/jpeg', AVATAR_QUALITY);
}
