// The other SGP4 the SGP4 benchmark compares with: satellite.js on the sets and times the
// benchmark hands over. Reads {"near": [set, ...], "deep": [...], "passes": N} as its argument,
// each set [line1, line2] (times 0, 1, ... 1439 minutes) or [line1, line2, [minutes, ...]]; a
// pass calls sgp4() on each set at its times, in that order (the deep-space sets carry their
// resonance integration from call to call, and start again at the epoch when the time goes
// back). A call the model refuses (a decayed set, say) counts as a call. Prints the quickest of
// N passes in nanoseconds a call: {"near": ns, "deep": ns}.
import { twoline2satrec, sgp4 } from 'satellite.js';

const DAY = Array.from({ length: 1440 }, (_, i) => i);

function nanosecondsPerCall(sets, passes) {
    const records = sets.map(([line1, line2, times]) => [twoline2satrec(line1, line2), times ?? DAY]);
    const calls = records.reduce((n, [, times]) => n + times.length, 0);
    let best = Infinity;
    let sum = 0;
    for (let pass = 0; pass < passes; ++pass) {
        const start = process.hrtime.bigint();
        for (const [record, times] of records)
            for (const t of times) {
                const state = sgp4(record, t);
                if (state && state.position)
                    sum += state.position.x;
            }
        const elapsed = Number(process.hrtime.bigint() - start);
        best = Math.min(best, elapsed / calls);
    }
    if (!Number.isFinite(sum))
        throw new Error('satellite.js gave a position that is not finite');
    return best;
}

const input = JSON.parse(process.argv[2]);
console.log(JSON.stringify({
    near: nanosecondsPerCall(input.near, input.passes),
    deep: nanosecondsPerCall(input.deep, input.passes),
}));
