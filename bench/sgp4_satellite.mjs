// The other SGP4 the SGP4 benchmark compares with: satellite.js on the sets and times the
// benchmark hands over. Reads {"near": [[line1, line2], ...], "deep": [...], "passes": N} as
// its argument; a pass calls sgp4() on each set at 0, 1, ... 1439 minutes, in that order (the
// deep-space sets carry their resonance integration from call to call, and start again at the
// epoch when the time goes back). Prints the quickest of N passes in nanoseconds a call:
// {"near": ns, "deep": ns}.
import { twoline2satrec, sgp4 } from 'satellite.js';

function nanosecondsPerCall(sets, passes) {
    const records = sets.map(([line1, line2]) => twoline2satrec(line1, line2));
    let best = Infinity;
    let sum = 0;
    for (let pass = 0; pass < passes; ++pass) {
        const start = process.hrtime.bigint();
        for (const record of records)
            for (let i = 0; i < 1440; ++i)
                sum += sgp4(record, i).position.x;
        const elapsed = Number(process.hrtime.bigint() - start);
        best = Math.min(best, elapsed / (1440 * records.length));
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
