import { randomBytes } from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { SignJWT, jwtVerify } from 'jose';

const SECRET_FILE = 'jwt-secret';

/** The configured secret that instances on one database share, else the one kept beside the database. */
export function signingSecret(config: { jwtSecret: string | null; dataDir: string }): Uint8Array {
  return config.jwtSecret === null ? loadSigningSecret(config.dataDir) : new TextEncoder().encode(config.jwtSecret);
}

/** The signing secret is made on first start and kept beside the database, readable by the owner only. */
export function loadSigningSecret(dataDir: string): Uint8Array {
  const file = path.join(dataDir, SECRET_FILE);
  try {
    fs.writeFileSync(file, randomBytes(48).toString('base64url'), { mode: 0o600, flag: 'wx' });
  } catch (error) {
    if ((error as NodeJS.ErrnoException).code !== 'EEXIST') throw error;
  }
  fs.chmodSync(file, 0o600);
  const secret = fs.readFileSync(file, 'utf8').trim();
  if (secret.length < 32) throw new Error(`signing secret in ${file} is too short`);
  return new TextEncoder().encode(secret);
}

export interface TokenIssuer {
  issue(userId: number): Promise<string>;
  /** The user id of a valid token, or null. */
  verify(token: string): Promise<number | null>;
}

export function tokenIssuer(secret: Uint8Array, lifetimeSeconds: number): TokenIssuer {
  return {
    issue: (userId) =>
      new SignJWT({ user_id: userId, token_type: 'access' })
        .setProtectedHeader({ alg: 'HS256', typ: 'JWT' })
        .setSubject(String(userId))
        .setIssuedAt()
        .setExpirationTime(Math.floor(Date.now() / 1000) + lifetimeSeconds)
        .sign(secret),
    async verify(token) {
      try {
        const { payload } = await jwtVerify(token, secret, { algorithms: ['HS256'], requiredClaims: ['exp', 'sub'] });
        const id = Number(payload.sub);
        return Number.isSafeInteger(id) && id > 0 ? id : null;
      } catch {
        return null;
      }
    },
  };
}
