import fs from 'node:fs/promises';
import path from 'node:path';
import { AGREEMENTS } from '../agreements.ts';
import type { RouteGroup } from '../context.ts';
import { bodyOf, endpoints } from '../http/endpoints.ts';
import { fail, notFound } from '../http/result.ts';

const EMAIL = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;

export const accountRoutes: RouteGroup = async (app, { ctx }) => {
  const { open, signedIn } = endpoints(app, ctx);
  const { users, feedbacks, resumes } = ctx.stores;

  signedIn('POST update_wxuser_info/', async (request, user) => {
    const reader = bodyOf(request);
    const changes = {
      nickname: reader.optionalText('nickname', { label: '昵称', max: 30, trim: true }),
      gender: reader.optionalInt('gender', { label: '性别', min: 0, max: 2 }),
      email: reader.optionalText('email', { label: '邮箱', max: 100, trim: true }),
      province: reader.optionalText('province', { label: '省份', max: 30, trim: true }),
      city: reader.optionalText('city', { label: '城市', max: 30, trim: true }),
    };
    if (reader.failure) return reader.failure;
    if (changes.email && !EMAIL.test(changes.email)) return fail(400, '请输入正确的邮箱地址');
    return (await users.update(user.id, changes)) ?? notFound('用户');
  });

  signedIn('POST feedbacks/', (request, user) => {
    const reader = bodyOf(request);
    const category = reader.text('category', { label: '反馈类型', max: 30, trim: true }) || 'suggestion';
    const content = reader.text('content', { label: '反馈内容', max: 2000, required: '请输入反馈内容', trim: true });
    if (reader.failure) return reader.failure;
    return feedbacks.create(user.id, category, content);
  });

  open('GET agreements/:id/', (request) => {
    const id = request.params.id;
    return Object.hasOwn(AGREEMENTS, id) ? AGREEMENTS[id] : notFound('协议');
  });

  signedIn('POST delete_account/', async (request, user) => {
    const reader = bodyOf(request);
    const confirmation = reader.text('confirmation', { label: '确认文字', max: 20 });
    if (reader.failure) return reader.failure;
    if (confirmation !== 'DELETE') return fail(400, '请输入 DELETE 确认注销账号');
    const files = await resumes.storedFiles(user.id);
    // Removing the user row cascades to every record of theirs and ends their tokens.
    await users.remove(user.id);
    await Promise.all(files.map((file) => fs.rm(path.join(ctx.filesDir, path.basename(file)), { force: true })));
    return null;
  });
};
