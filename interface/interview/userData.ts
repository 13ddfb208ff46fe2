// The answer figures and audio stay across sign-outs, since they are kept per user; they go with the account.
import { onRecordsListed, onUserDataCleared } from '../service';
import { adoptUnservedTakes, forgetUser } from './delivery/store';
import { forgetUserAudio } from './replay/audioStore';

onUserDataCleared((leaving) => {
  if (leaving !== 'account-deleted') return;
  forgetUser();
  // Runs while the user is still signed in: the owner is read before the first await.
  void forgetUserAudio().catch(() => undefined);
});
onRecordsListed('interviews', adoptUnservedTakes);
