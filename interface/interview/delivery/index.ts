export { AnswerDelivery } from './AnswerDelivery';
export { DeliverySection } from './DeliverySection';
export { measuredAnswers } from './answers';
export { takeDelivery } from './measure';
export { forgetInterview, forgetUser, storeTake, takeSentAs } from './store';
export { useTakes } from './useTakes';
export { voiceActivity } from './voiceActivity';
