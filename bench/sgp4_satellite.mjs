// The other SGP4 the SGP4 benchmark compares with: satellite.js on the sets and times the
// benchmark hands over. Reads {"near": [[line1, line2], ...], "deep": [...], "calls": N} as
// its argument, calls sgp4() N times on each set at 0, 1, ... 1439 minutes, and prints the
// best of a few rounds in nanoseconds a call: {"near": ns, "deep": ns}.
import { twoline2satrec, sgp4 } from 'satellite.js';

function nanosecondsPerCall(sets, calls) {
    const records = sets.map(([line1, line2]) => twoline2satrec(line1, line2));
    let best = Infinity;
    let sum = 0;
    for (let round = 0; round < 5; ++round) {
        const start = process.hrtime.bigint();
        for (const record of records)
            for (let i = 0; i < calls; ++i) {
                const state = sgp4(record, i % 1440);
                sum += state.position.x;
            }
        const elapsed = Number(process.hrtime.bigint() - start);
        best = Math.min(best, elapsed / (calls * records.length));
    }
    if (!Number.isFinite(sum))
        throw new Error('satellite.js gave a position that is not finite');
    return best;
}

const input = JSON.parse(process.argv[2]);
console.log(JSON.stringify({
    near: nanosecondsPerCall(input.near, input.calls),
    deep: nanosecondsPerCall(input.deep, input.calls),
}));
