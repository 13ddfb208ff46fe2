// What every record shares. Member names across the records are the service's wire names (snake_case);
// members the page tolerates as missing are optional.

/** Identifiers are opaque; the interface compares them by their text form. */
export type RecordId = string | number;

/** The body of a call that sends nothing but an empty object. */
export type EmptyBody = Record<string, never>;

/**
 * Which engine made an AI result: 'rules' for the built-in offline estimate (also when the model engine
 * fell back on it), 'model' for a configured model. Absent on results made before the mark was kept.
 */
export type AiEngine = 'rules' | 'model';
