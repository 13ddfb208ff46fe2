// Practice histories stay across sign-outs, since they are kept per user; they go with the account, and
// each with its question.
import { onRecordsListed, onUserDataCleared } from '../service';
import { forgetPracticeHistories, keepHistoriesOf } from './practice/history';

onUserDataCleared((leaving) => {
  if (leaving === 'account-deleted') forgetPracticeHistories();
});
onRecordsListed('questions', keepHistoriesOf);
