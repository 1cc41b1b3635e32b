// Writes the classical lines that the classics generation mode draws its
// bodies from: one GBK file per work under data/classics/. Run once; the build
// never runs it. Usage: node generate.js [--check]
// --check regenerates in memory and fails when a committed file differs.
//
// A line is a sentence of the package's text (up to 。！？；), without its
// closing 。 or ； and without quotation marks; a sentence of more than
// kMaxHanzi characters is cut at its commas into runs that fit. Traditional
// text is made simplified with OpenCC (t2s). A line is kept only when GBK holds
// every character and it holds no gap mark (□) or editor's note in brackets.
'use strict';
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');

const root = path.resolve(__dirname, '..', '..');
const outDir = path.join(root, 'data', 'classics');
const pkgDir = path.join(__dirname, 'node_modules', 'chinese-poetry');
const dist = path.join(pkgDir, 'dist');

const kMaxHanzi = 24;
const kMinHanzi = 2;

// ---- GBK encoding (Node decodes GBK but does not encode it) ----
// Every character CP936 holds in two bytes, as glibc's iconv (the program's
// own converter) reads and writes them: WHATWG's GBK decoder maps a few codes
// (user-defined areas) that CP936 leaves out.
const gbkOf = new Map();
(() => {
    const decoder = new TextDecoder('gbk', { fatal: true });
    const candidates = [];
    for (let lead = 0x81; lead <= 0xfe; lead++) {
        for (let trail = 0x40; trail <= 0xfe; trail++) {
            if (trail === 0x7f) continue;
            try {
                const ch = decoder.decode(Buffer.from([lead, trail]));
                if ([...ch].length === 1 && ch !== '\ufffd') candidates.push([ch, lead, trail]);
            } catch (e) {
                // not a character
            }
        }
    }
    const encoded = execFileSync('iconv', ['-c', '-f', 'UTF-8', '-t', 'CP936'], {
        input: candidates.map(([ch]) => ch).join('\n') + '\n',
        maxBuffer: 1 << 24,
    });
    const lines = [];
    let start = 0;
    for (let i = 0; i < encoded.length; i++) {
        if (encoded[i] === 0x0a) {
            lines.push(encoded.subarray(start, i));
            start = i + 1;
        }
    }
    if (lines.length !== candidates.length) throw new Error('iconv changed the number of lines');
    candidates.forEach(([ch, lead, trail], i) => {
        const bytes = lines[i];
        if (bytes.length === 2 && bytes[0] === lead && bytes[1] === trail && !gbkOf.has(ch)) gbkOf.set(ch, bytes);
    });
})();

function toGbk(text) {
    const parts = [];
    for (const ch of text) {
        const code = ch.codePointAt(0);
        if (code < 0x80) parts.push(Buffer.from([code]));
        else if (gbkOf.has(ch)) parts.push(gbkOf.get(ch));
        else return null;
    }
    return Buffer.concat(parts);
}

const isHanzi = (ch) => /\p{Script=Han}/u.test(ch);
const hanziCount = (text) => [...text].filter(isHanzi).length;

// ---- traditional to simplified, many texts in one call of OpenCC ----
function toSimplified(texts) {
    if (texts.length === 0) return [];
    const joined = texts.map((t) => t.replace(/\n/g, ' ')).join('\n');
    const out = execFileSync('opencc', ['-c', 't2s.json'], { input: joined, maxBuffer: 1 << 30 }).toString('utf8');
    const lines = out.replace(/\n$/, '').split('\n');
    if (lines.length !== texts.length) throw new Error('OpenCC changed the number of lines');
    return lines;
}

// ---- cutting a paragraph into lines ----
const QUOTES = /[“”‘’「」『』"]/g;
const DAMAGED = /[□■○（）()\[\]〔〕{}【】<>《》]/;

function cutLong(sentence) {
    // Clauses with the mark that ends each.
    const clauses = sentence.match(/[^，：、,]+[，：、,]?/g) || [];
    const runs = [];
    let run = '';
    for (const clause of clauses) {
        if (hanziCount(clause) > kMaxHanzi) {
            if (run) runs.push(run);
            run = '';
            continue;
        }
        if (run && hanziCount(run + clause) > kMaxHanzi) {
            runs.push(run);
            run = '';
        }
        run += clause;
    }
    if (run) runs.push(run);
    return runs;
}

function linesOf(paragraph) {
    const text = paragraph.replace(QUOTES, '').replace(/\s+/g, '');
    const sentences = text.match(/[^。！？；!?;]+[。！？；!?;]?/g) || [];
    const lines = [];
    for (const sentence of sentences) {
        for (let piece of hanziCount(sentence) > kMaxHanzi ? cutLong(sentence) : [sentence]) {
            piece = piece.replace(/[。；，：、,;:]+$/u, '');
            if (hanziCount(piece) < kMinHanzi || DAMAGED.test(piece)) continue;
            if (toGbk(piece) === null) continue;
            lines.push(piece);
        }
    }
    return lines;
}

// ---- the works ----
const readJson = (file) => JSON.parse(fs.readFileSync(path.join(dist, file), 'utf8'));
const numbered = (folder, prefix) =>
    fs.readdirSync(path.join(dist, folder))
        .filter((f) => f.startsWith(prefix) && f.endsWith('.json'))
        .sort((a, b) => Number(a.slice(prefix.length, -5)) - Number(b.slice(prefix.length, -5)))
        .map((f) => path.join(folder, f));

// Each piece: { title, author, paragraphs } as the package holds them; title is
// the path below the work's name (chapter·title), author may be empty.
function shijing() {
    return readJson('shijing/shijing.json').map((p) => ({
        title: (p.chapter === '国风' ? p.section : p.chapter) + '·' + p.title,
        author: '',
        paragraphs: p.content,
    }));
}
function chuci() {
    return readJson('chuci/chuci.json').map((p) => ({
        title: p.section === p.title ? p.title : p.section + '·' + p.title,
        author: p.author || '',
        paragraphs: p.content,
    }));
}
function lunyu() {
    return readJson('lunyu/lunyu.json').map((p) => ({ title: p.chapter, author: '', paragraphs: p.paragraphs }));
}
function book(file) {
    const data = readJson(file);
    const chapters = Array.isArray(data) ? data : [data];
    // A book of one chapter named as the book has no chapter in its source.
    return chapters.map((p) => ({ title: chapters.length === 1 ? '' : p.chapter, author: '', paragraphs: p.paragraphs }));
}
function poems(folder, prefix, titleField) {
    const pieces = [];
    for (const file of numbered(folder, prefix))
        for (const p of readJson(file)) pieces.push({ title: p[titleField] || '', author: p.author || '', paragraphs: p.paragraphs || [] });
    return pieces;
}

const WORKS = [
    { file: 'shijing.txt', name: '诗经', traditional: false, read: shijing, from: 'shijing/shijing.json' },
    { file: 'chuci.txt', name: '楚辞', traditional: false, read: chuci, from: 'chuci/chuci.json' },
    { file: 'lunyu.txt', name: '论语', traditional: false, read: lunyu, from: 'lunyu/lunyu.json' },
    { file: 'daxue.txt', name: '大学', traditional: true, read: () => book('sishuwujing/daxue.json'), from: 'sishuwujing/daxue.json' },
    { file: 'zhongyong.txt', name: '中庸', traditional: true, read: () => book('sishuwujing/zhongyong.json'), from: 'sishuwujing/zhongyong.json' },
    { file: 'mengzi.txt', name: '孟子', traditional: true, read: () => book('sishuwujing/mengzi.json'), from: 'sishuwujing/mengzi.json' },
    { file: 'tangshi.txt', name: '唐诗', traditional: true, read: () => poems('quantangshi', 'poet.tang.', 'title'), from: 'quantangshi/poet.tang.*.json' },
    { file: 'songci.txt', name: '宋词', traditional: false, read: () => poems('songci', 'ci.song.', 'rhythmic'), from: 'songci/ci.song.*.json' },
];

function workText(work) {
    let pieces = work.read();
    if (work.traditional) {
        const texts = [];
        for (const p of pieces) texts.push(p.title, p.author, ...p.paragraphs);
        const simple = toSimplified(texts);
        let i = 0;
        pieces = pieces.map((p) => ({
            title: simple[i++],
            author: simple[i++],
            paragraphs: p.paragraphs.map(() => simple[i++]),
        }));
    }
    const out = [
        `# ${work.name}: lines of chinese-poetry ${version()} (${work.from}), see LICENSE-chinese-poetry.txt.`,
        '# Written by tools/classics/generate.js. "@title|author" starts a piece; each line below it is one line of it.',
    ];
    for (const p of pieces) {
        const lines = p.paragraphs.flatMap(linesOf);
        // Blanks (tabs among them) become one space: the program shows these in columns.
        const title = p.title.replace(/\|/g, '').replace(/\s+/g, ' ').trim();
        const author = p.author.replace(/\|/g, '').replace(/\s+/g, ' ').trim();
        if (lines.length === 0 || toGbk(title) === null || toGbk(author) === null) continue;
        out.push(`@${title}|${author}`, ...lines);
    }
    return toGbk(out.join('\n') + '\n');
}

function version() {
    return JSON.parse(fs.readFileSync(path.join(pkgDir, 'package.json'), 'utf8')).version;
}

function main() {
    const check = process.argv.includes('--check');
    if (!fs.existsSync(dist)) {
        if (check) {
            console.log('tools/classics: chinese-poetry is not installed (npm ci); nothing to compare');
            return 0;
        }
        console.error('tools/classics: run npm ci first');
        return 1;
    }
    const files = WORKS.map((w) => [w.file, workText(w)]);
    files.push(['LICENSE-chinese-poetry.txt', fs.readFileSync(path.join(pkgDir, 'LICENSE'))]);
    let failed = 0;
    for (const [name, bytes] of files) {
        const target = path.join(outDir, name);
        if (check) {
            if (!fs.existsSync(target) || !fs.readFileSync(target).equals(bytes)) {
                console.error(`data/classics/${name} differs from what the generator writes`);
                failed = 1;
            }
        } else {
            fs.mkdirSync(outDir, { recursive: true });
            fs.writeFileSync(target, bytes);
            console.log(`data/classics/${name}: ${bytes.length} bytes`);
        }
    }
    return failed;
}

process.exitCode = main();
