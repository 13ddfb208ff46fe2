// A user of its own process, as another user would be: asks for their job list again and again until
// its input ends, then prints each answer time in milliseconds as JSON. Arguments: service address,
// access token.
const [base, token] = process.argv.slice(2);
const PAUSE_MS = 10;

let ended = false;
process.stdin.on('end', () => {
  ended = true;
});
process.stdin.resume();

const times = [];
while (!ended) {
  const sent = performance.now();
  const response = await fetch(`${base}/api/app/jobs/`, { headers: { Authorization: `JWT ${token}` } });
  if (!response.ok) throw new Error(`GET jobs/ answered ${response.status}`);
  await response.arrayBuffer();
  times.push(performance.now() - sent);
  if (times.length === 1) process.stderr.write('ready\n');
  await new Promise((resolve) => setTimeout(resolve, PAUSE_MS));
}
process.stdout.write(JSON.stringify(times));
