// Pieces of the answers' schemas, and the clean-up of what the model wrote in them.
import { z } from 'zod';

/** A text with something besides white space in it. */
export const nonBlank = z.string().refine((text) => text.trim() !== '');

/** The non-empty items of a list the model wrote, trimmed, at most `limit` of them. */
export const texts = (list: string[], limit: number): string[] => list.map((item) => item.trim()).filter(Boolean).slice(0, limit);
