import type { UpdateUserInfoBody, UserRecord } from '../../../contract/records/account';

export const PRODUCT_NAME = '知行岛';
export const FEEDBACK_MIN_LENGTH = 5;

/** Counted in UTF-16 code units, as the text field counts: a character outside the BMP counts twice. */
export function feedbackReady(text: string): boolean {
  return text.trim().length >= FEEDBACK_MIN_LENGTH;
}

export interface ProfileForm {
  nickname: string;
  gender: string;
  email: string;
  province: string;
  city: string;
}

const text = (value: unknown): string => (value === undefined || value === null ? '' : String(value));

export function profileForm(user: UserRecord): ProfileForm {
  return {
    nickname: text(user.nickname),
    gender: user.gender === undefined || user.gender === null ? '0' : String(user.gender),
    email: text(user.email),
    province: text(user.province),
    city: text(user.city),
  };
}

/** The texts go as typed; only the gender becomes a number. */
export function profileBody(form: ProfileForm): UpdateUserInfoBody {
  return { nickname: form.nickname, gender: Number(form.gender), email: form.email, province: form.province, city: form.city };
}

export const profileSavable = (form: ProfileForm): boolean => form.nickname.trim() !== '';

/** The avatar's letter: the nickname's first character, else the product's. */
export function avatarLetter(user: UserRecord): string {
  const [first] = Array.from(text(user.nickname));
  return first ?? Array.from(PRODUCT_NAME)[0];
}

export const displayName = (user: UserRecord): string => text(user.nickname) || '知行用户';
export const mobileText = (user: UserRecord): string => text(user.mobile) || '手机号已绑定';
