import { useLayoutEffect, useRef, type RefObject } from 'react';

// A reader within this distance of the end counts as at the end: rounding and a last line half cut off
// must not stop the list following.
const END_SLACK = 24;

function atEnd(list: Pick<HTMLElement, 'scrollHeight' | 'scrollTop' | 'clientHeight'>): boolean {
  return list.scrollHeight - list.scrollTop - list.clientHeight <= END_SLACK;
}

/**
 * Keeps a scrolling list at its newest entry whenever `entries` changes, unless the reader has scrolled up
 * to earlier entries; once they scroll back to the end, the list follows again.
 */
export function useFollowNewest(list: RefObject<HTMLElement | null>, entries: string): void {
  const following = useRef(true);
  useLayoutEffect(() => {
    const element = list.current;
    if (!element) return;
    const onScroll = () => {
      following.current = atEnd(element);
    };
    element.addEventListener('scroll', onScroll, { passive: true });
    return () => element.removeEventListener('scroll', onScroll);
  }, [list]);
  useLayoutEffect(() => {
    const element = list.current;
    if (element && following.current) element.scrollTop = element.scrollHeight;
  }, [list, entries]);
}
