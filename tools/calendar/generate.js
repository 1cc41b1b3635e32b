// Writes the calendar facts that the program compiles in, and the sample
// date-times its tests check the C++ calendar against. Run once; the build
// never runs it. Usage: node generate.js [--check | --exhaustive FILE]
// --check regenerates in memory and fails when a committed file differs.
'use strict';
const fs = require('fs');
const path = require('path');
const { Solar, LunarYear } = require('lunar-javascript');

const FIRST_YEAR = 1901;
const LAST_YEAR = 2048;
const root = path.resolve(__dirname, '..', '..');

const pad = (n, width = 2) => String(n).padStart(width, '0');

// The 节 of each Gregorian month, January to December.
const JIE = ['小寒', '立春', '惊蛰', '清明', '立夏', '芒种', '小暑', '立秋', '白露', '寒露', '立冬', '大雪'];

function jieMoment(year, month) {
    // Every 节 falls between the 3rd and the 9th of its month.
    const jie = Solar.fromYmd(year, month, 20).getLunar().getPrevJie();
    if (jie.getName() !== JIE[month - 1]) throw new Error(`unexpected ${jie.getName()} in ${year}-${month}`);
    const s = jie.getSolar();
    if (s.getYear() !== year || s.getMonth() !== month) throw new Error(`${jie.getName()} of ${year} outside its month`);
    return s;
}

function solarTermsText() {
    const lines = [
        '# Moments of the 12 jie solar terms in Beijing time, one Gregorian year a line.',
        '# After the year: xiaohan lichun jingzhe qingming lixia mangzhong xiaoshu liqiu bailu hanlu lidong daxue',
        '# (one in each month, January to December), each as day hour minute second (DDHHMMSS).',
    ];
    for (let y = FIRST_YEAR; y <= LAST_YEAR; y++) {
        const fields = [String(y)];
        for (let m = 1; m <= 12; m++) {
            const s = jieMoment(y, m);
            fields.push(pad(s.getDay()) + pad(s.getHour()) + pad(s.getMinute()) + pad(s.getSecond()));
        }
        lines.push(fields.join(' '));
    }
    return lines.join('\n') + '\n';
}

function lunarYearsText() {
    const lines = [
        '# Lunar years: year, Gregorian date of the first day of the first month (MMDD),',
        '# leap month (0 when none), then the length of every month in order, the leap month',
        '# right after the month it repeats (1 = 30 days, 0 = 29 days).',
    ];
    for (let y = FIRST_YEAR; y <= LAST_YEAR; y++) {
        const ly = LunarYear.fromYear(y);
        const months = ly.getMonthsInYear();
        const first = Solar.fromJulianDay(months[0].getFirstJulianDay());
        if (months[0].getMonth() !== 1 || first.getYear() !== y) throw new Error(`odd start of lunar year ${y}`);
        const lengths = months.map((m) => (m.getDayCount() === 30 ? '1' : '0')).join('');
        lines.push(`${y} ${pad(first.getMonth())}${pad(first.getDay())} ${ly.getLeapMonth()} ${lengths}`);
    }
    return lines.join('\n') + '\n';
}

const MONTH_NAMES = ['正', '二', '三', '四', '五', '六', '七', '八', '九', '十', '冬', '腊'];

// One sample line: date-time, the four pillars, the lunar date text and the zodiac animal.
function sampleLine(y, mo, d, h, mi, s) {
    const lunar = Solar.fromYmdHms(y, mo, d, h, mi, s).getLunar();
    const month = lunar.getMonth();
    const monthName = (month < 0 ? '闰' : '') + MONTH_NAMES[Math.abs(month) - 1] + '月';
    const dayName = lunar.getDayInChinese();
    const pillars = [lunar.getYearInGanZhiExact(), lunar.getMonthInGanZhiExact(), lunar.getDayInGanZhiExact(),
                     lunar.getTimeInGanZhi()];
    const text = lunar.getYearInGanZhiExact() + '年' + monthName + dayName;
    return `${y}-${pad(mo)}-${pad(d)} ${pad(h)}:${pad(mi)}:${pad(s)} ${pillars.join(' ')} ${text} ${lunar.getYearShengXiaoExact()}`;
}

// Exact second arithmetic on a naive date-time (Julian-day floats drift by a second).
function shifted(solar, seconds) {
    const t = new Date(Date.UTC(solar.getYear(), solar.getMonth() - 1, solar.getDay(), solar.getHour(),
                                solar.getMinute(), solar.getSecond()) + seconds * 1000);
    return Solar.fromYmdHms(t.getUTCFullYear(), t.getUTCMonth() + 1, t.getUTCDate(), t.getUTCHours(),
                            t.getUTCMinutes(), t.getUTCSeconds());
}

function lineOf(solar) {
    return sampleLine(solar.getYear(), solar.getMonth(), solar.getDay(), solar.getHour(), solar.getMinute(), solar.getSecond());
}

function inRange(solar) {
    const ymd = solar.toYmd();
    return ymd >= '1901-02-19' && ymd <= `${LAST_YEAR}-12-31`;
}

function samplesText() {
    const out = new Set();
    const add = (solar) => { if (inRange(solar)) out.add(lineOf(solar)); };
    const at = (y, mo, d, h, mi = 0, s = 0) => add(Solar.fromYmdHms(y, mo, d, h, mi, s));

    // The ends of the covered range.
    at(1901, 2, 19, 0); at(1901, 2, 19, 23, 30); at(LAST_YEAR, 12, 31, 0); at(LAST_YEAR, 12, 31, 23, 59, 59);
    // Around every 节 of some years: the second and the minute before and after the moment.
    for (const y of [1901, 1914, 1916, 1920, 1949, 1984, 2000, 2008, 2033, LAST_YEAR]) {
        for (let m = 1; m <= 12; m++) {
            const jie = jieMoment(y, m);
            for (const delta of [-60, -1, 0, 60]) add(shifted(jie, delta));
        }
    }
    // Lunar month starts in the years whose new moons fall just after midnight, and in 2033 (leap 11th month).
    for (const y of [1914, 1916, 1920, 2033]) {
        for (const m of LunarYear.fromYear(y).getMonthsInYear()) {
            const first = Solar.fromJulianDay(m.getFirstJulianDay());
            add(Solar.fromYmdHms(first.getYear(), first.getMonth(), first.getDay(), 0, 30, 0));
            add(shifted(Solar.fromYmdHms(first.getYear(), first.getMonth(), first.getDay(), 12, 0, 0), -86400));
        }
    }
    // Between 1 January and 立春, and on the day of 立春 before and after its moment.
    for (const y of [1902, 1950, 1985, 2008, 2021, 2030, LAST_YEAR]) {
        at(y, 1, 1, 12);
        const liChun = jieMoment(y, 2);
        at(y, 2, liChun.getDay(), 0);
        at(y, 2, liChun.getDay(), 23);
    }
    // 23:xx and 00:xx: the day pillar moves at 23:00; also across a month and a year end.
    for (const [y, mo, d] of [[1930, 5, 17], [1988, 2, 29], [2008, 12, 31], [2016, 1, 31], [2047, 6, 30]]) {
        for (const [h, mi] of [[22, 59], [23, 0], [23, 59], [0, 0], [0, 59], [1, 0]]) at(y, mo, d, h, mi);
    }
    // A 节 shortly after midnight: a 23:30 birth the evening before has the next day's pillar but the old month.
    let found = 0;
    for (let y = 1950; y <= LAST_YEAR && found < 4; y++) {
        for (let m = 1; m <= 12 && found < 4; m++) {
            const jie = jieMoment(y, m);
            if (jie.getHour() === 0) {
                add(shifted(Solar.fromYmdHms(y, m, jie.getDay(), 23, 30, 0), -86400));
                found++;
            }
        }
    }
    // Spread over the whole range (fixed seed).
    let seed = 20240607;
    const random = () => { seed = (seed * 1103515245 + 12345) % 2147483648; return seed / 2147483648; };
    const startDay = Solar.fromYmd(1901, 2, 19).getJulianDay();
    const endDay = Solar.fromYmd(LAST_YEAR, 12, 31).getJulianDay();
    for (let i = 0; i < 300; i++) {
        const day = Solar.fromJulianDay(Math.floor(startDay + random() * (endDay - startDay + 1)) + 0.5);
        at(day.getYear(), day.getMonth(), day.getDay(), Math.floor(random() * 24), Math.floor(random() * 60));
    }
    return [...out].sort().join('\n') + '\n';
}

// Every day of the range at 12:00 and at 23:30, and every 节 at the second before and at its moment.
function exhaustiveText() {
    const lines = [];
    let day = Solar.fromYmd(1901, 2, 19);
    while (day.toYmd() <= `${LAST_YEAR}-12-31`) {
        lines.push(sampleLine(day.getYear(), day.getMonth(), day.getDay(), 12, 0, 0));
        lines.push(sampleLine(day.getYear(), day.getMonth(), day.getDay(), 23, 30, 0));
        day = day.next(1);
    }
    for (let y = 1901; y <= LAST_YEAR; y++) {
        for (let m = 1; m <= 12; m++) {
            const jie = jieMoment(y, m);
            for (const delta of [-1, 0]) { const s = shifted(jie, delta); if (inRange(s)) lines.push(lineOf(s)); }
        }
    }
    return lines.join('\n') + '\n';
}

function committedFiles() {
    return {
        'data/balance/solar-terms.txt': solarTermsText(),
        'data/balance/lunar-years.txt': lunarYearsText(),
        'tests/balance/calendar-samples.txt':
            '# date time, year month day hour pillars, lunar date, zodiac (generated by tools/calendar)\n' + samplesText(),
    };
}

const args = process.argv.slice(2);
if (args[0] === '--exhaustive') {
    fs.writeFileSync(args[1], '# Generated for a one-time check; not committed.\n' + exhaustiveText());
} else if (args[0] === '--check') {
    const stale = Object.entries(committedFiles()).filter(([name, text]) => {
        const file = path.join(root, name);
        return !fs.existsSync(file) || !fs.readFileSync(file).equals(Buffer.from(text));
    }).map(([name]) => name);
    if (stale.length) {
        console.error('stale (run node tools/calendar/generate.js): ' + stale.join(' '));
        process.exit(1);
    }
    console.log('calendar files up to date');
} else {
    for (const [name, text] of Object.entries(committedFiles())) fs.writeFileSync(path.join(root, name), text);
}
