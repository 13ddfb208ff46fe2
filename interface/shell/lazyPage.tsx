import { lazy, type ComponentType } from 'react';

const failedLoads = new Set<() => void>();

/** Lets every page whose code failed to load ask for it again on its next visit. */
export function retryFailedPages(): void {
  failedLoads.forEach((retry) => retry());
  failedLoads.clear();
}

/**
 * A page view whose code is loaded on its first visit. A load that failed (the server was away) is not
 * kept once the user moves on, instead of the page failing until the app restarts. Within the visit it
 * is kept: asking again at once would only fail again, and would keep the page loading.
 */
export function lazyPage<P extends object>(load: () => Promise<ComponentType<P>>): ComponentType<P> {
  const make = () =>
    lazy(() =>
      load().then(
        (view) => ({ default: view }),
        (error: unknown) => {
          failedLoads.add(() => (current = make()));
          throw error;
        },
      ),
    );
  let current = make();
  return function LazyPage(props: P) {
    const View = current;
    return <View {...props} />;
  };
}
