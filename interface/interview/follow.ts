import { useLayoutEffect, useRef, type RefObject } from 'react';

// A reader within this distance of the end counts as at the end: rounding and a last line half cut off
// must not stop the list following.
const END_SLACK = 24;

/**
 * Keeps a scrolling list at its newest entry whenever `entries` changes, unless the reader has scrolled up
 * to earlier entries; once they scroll back to the end, the list follows again. Where the reader is is
 * read from the list's position against its height before the change, not from scroll events, which
 * may not have arrived yet for a scroll just made.
 */
export function useFollowNewest(list: RefObject<HTMLElement | null>, entries: string): void {
  const heightBefore = useRef(0);
  useLayoutEffect(() => {
    const element = list.current;
    if (!element) return;
    const wasAtEnd = heightBefore.current - element.scrollTop - element.clientHeight <= END_SLACK;
    if (wasAtEnd) element.scrollTop = element.scrollHeight;
    heightBefore.current = element.scrollHeight;
  }, [list, entries]);
}
