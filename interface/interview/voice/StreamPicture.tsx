import { useEffect, useRef } from 'react';

/** A live camera picture: muted, mirrored left to right by its class. */
export function StreamPicture({ stream, className }: { stream: MediaStream | null; className: string }) {
  const picture = useRef<HTMLVideoElement>(null);
  useEffect(() => {
    if (picture.current) picture.current.srcObject = stream;
  }, [stream]);
  return <video ref={picture} className={className} autoPlay muted playsInline />;
}
