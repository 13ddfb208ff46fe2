// The answer figures stay across sign-outs, since they are kept per user; they go with the account.
import { onUserDataCleared } from '../service';
import { forgetUser } from './delivery/store';

onUserDataCleared((leaving) => {
  if (leaving === 'account-deleted') forgetUser();
});
