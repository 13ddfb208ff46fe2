export { forgetInterviewAudio } from './audioStore';
export { replayAnswers } from './answers';
export { TIMELINE_TITLE, timelineItems } from './exportText';
export { ReplaySection } from './ReplaySection';
export { TimelinePrint } from './TimelinePrint';
