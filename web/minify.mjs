// Writes the minified copy of one of the page's files that the site serves
// (scripts/web); the readable source stays in web/. A script goes through
// terser; a page's inline styles go through clean-css and its inline
// scripts through terser, the rest of the page as it is. Debian's terser
// and clean-css, found through NODE_PATH.
//
// Usage: node web/minify.mjs IN OUT
import {readFileSync, writeFileSync} from 'node:fs';
import {createRequire} from 'node:module';

const require = createRequire(import.meta.url);
const [from, to] = process.argv.slice(2);
if (!from || !to) {
  console.error('usage: node minify.mjs IN OUT');
  process.exit(2);
}

async function script(code) {
  const out = await require('terser').minify(code, {ecma: 2020, compress: {passes: 2}, mangle: true});
  return out.code;
}

function style(css) {
  const CleanCSS = require('clean-css');
  const out = new CleanCSS({level: 1}).minify(css);
  if (out.errors.length) throw new Error(out.errors.join('\n'));
  return out.styles;
}

// Each match of pattern in text, replaced by what the async replace makes of it.
async function replaceAll(text, pattern, replace) {
  const parts = [];
  let last = 0;
  for (const match of text.matchAll(pattern)) {
    parts.push(text.slice(last, match.index), await replace(...match));
    last = match.index + match[0].length;
  }
  return parts.join('') + text.slice(last);
}

async function page(html) {
  html = await replaceAll(html, /<style>([\s\S]*?)<\/style>/g, async (_, css) => `<style>${style(css)}</style>`);
  return replaceAll(html, /<script>([\s\S]*?)<\/script>/g, async (_, code) => `<script>${await script(code)}</script>`);
}

const text = readFileSync(from, 'utf8');
let out;
if (from.endsWith('.js')) out = await script(text);
else if (from.endsWith('.html')) out = await page(text);
else {
  console.error(`minify.mjs: ${from}: neither a script nor a page`);
  process.exit(2);
}
writeFileSync(to, out.endsWith('\n') ? out : out + '\n');
