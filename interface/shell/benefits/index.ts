export { BenefitsCentre, CompactBenefitsCentre, FullBenefitsCentre, type BenefitsCentreProps } from './BenefitsCentre';
export { BUILT_IN_PRODUCTS, yuanText } from './products';
