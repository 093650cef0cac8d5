#!/usr/bin/env python3
"""Pages that drive the HTML lexer through its states, for bench/compare-colours.sh.

    python3 bench/make-lexer-pages.py OUTDIR [COUNT [SIZE]]

writes, from a fixed seed, COUNT (6) pages of each kind of some SIZE (300,000) bytes:
- mixed-N.html: well-formed pieces (PHP with strings, heredocs and comments, scripts in JavaScript,
  VBScript and Python, styles, comments, CDATA, SGML, ASP, entities, attributes with double, single
  and no quotes, CRLF and lone CR line ends, UTF-8) in random order, on lines of their own;
- php-N.html: mostly PHP (words, strings in both quotes with escapes, comments, heredocs,
  blanks, PHP within attributes and scripts);
- fuzz-N.html: random runs of the tokens the lexer reacts to, well-formed or not;
- the same three kinds with every line end taken out (one line, where the lexer records places to
  start again within a line of 64 KiB or more): *-oneline.html.
"""
import os
import random
import sys

PIECES = [
    '<div class="a b" id=\'x\' data-n=3 hidden>text &amp; more &#169; &bogus</div>\n',
    '<p style="color:red; margin: 0">para <b>bold</b> <i>it</i></p>\n',
    '<a href="/x.php?a=1&amp;b=2" title=\'it\'s\'>link</a>\n',
    '<input type=text value="a\nb" disabled>\n',
    '<!-- a comment\n over lines <b>not a tag</b> -- still -->\n',
    '<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML 1.0//EN" "x.dtd" [ <!ENTITY e "v"> ]>\n',
    '<![CDATA[ raw <b> & stuff ]] > still ]]>\n',
    '<?xml version="1.0" encoding="utf-8"?>\n',
    '<script>\nvar s = \'x\', t = "y\\"z"; /* a\n comment */ // line </b>\nvar r = /a[/]b/g, q = a / b / c;\n'
    'if (x < 3 && y > 2) { f(`tpl ${x}`); }\n</script>\n',
    '<script type="text/javascript"><!--\nalert("</p>");\n//--></script>\n',
    '<script language="vbscript">\nDim x\' comment\nx = "str"\nIf x Then MsgBox x End If\n</script>\n',
    '<script type="text/python">\ndef f(a):\n    return \'\'\'tri\nple\'\'\' + "d"  # c\n</script>\n',
    '<style>\nbody { color: #333; } /* c */ .a > .b { margin: 0 }\n</style>\n',
    '<?php\n$v = "a $b {$c[\'d\']}\n b"; $w = \'x\\\'y\'; // c ?> no\n/* block\n */ # hash\n'
    'echo <<<EOT\nheredoc $v\n  EOT;\nEOT;\necho <<<\'NOW\'\nnowdoc $v\nNOW;\nif ($a < 3) { f($a); }\n?>\n',
    '<?php echo "x"; ?><?= $y ?><? short ?>\n',
    '<p class="<?php echo $c; ?>" title=\'<?= "t" ?>\'>mix</p>\n',
    '<% Response.Write("x") %> <%@ Page Language="C#" %> <%-- asp comment --%> <%= v %>\n',
    '<table>\r\n<tr><td>crlf</td></tr>\r\n</table>\r\n',
    '<span>lone\rcarriage\rreturn</span>\r',
    '<p>caf\u00e9 stra\u00dfe \u00e9v\u00e9nement \u2014 \u4e2d\u6587 \U0001f600</p>\n',
    '<ul>\n\t<li><a href=x>unquoted</a></li>\n\t<li>   spaced   </li>\n</ul>\n',
    '</closing-only> <br/> <img src="a.png" alt=""/> <x:ns attr="v">ns</x:ns>\n',
    '<textarea>\n  <b>not bold</b>\n</textarea>\n',
    '<svg><![CDATA[ x ]]><circle r="1"/></svg>\n',
]

PHP = [
    '<?php\n    $a = "x \\" y {$b} $c->d ${e}";  $f = \'g \\\' h\';  // line ? % comment\n    /* multi * / line\n */ # hash\n?>\n',
    '<?php  if ($x >= 10 && $y !== null) {   echo strtolower( $s ) . \'?\' . "%"; }  ?>\n',
    '<?php\n\tfunction f($a, $b = 3.5e-2) { return $a <=> $b; }\n\t$h = <<<EOT\n  text $v {$w[1]}\nEOT;\n?>\n',
    '<?php echo "unterminated ?> back in html"; ?> <b>after</b>\n',
    '<p title="<?php echo \'a\'; ?>">  <?php  foreach ($list as $k => $v):  ?>  <li><?= $v ?></li>  <?php endforeach; ?>\n',
    '<?php /* ends at ?> */ $x = 1; // comment ?> html\n',
    '<script>var p = "<?php echo $js; ?>";</script>\n',
]

TOKENS = [
    '<', '>', '</', '/>', '<?php ', '<?', '?>', '<?=', '<%', '%>', '<%@', '<%--', '--%>', "'", '"', '`',
    '<!--', '-->', '--', '<!', '<![CDATA[', ']]>', '[', ']', '\n', '\r\n', '\r', ' ', '\t', '  ',
    '<script>', '</script>', '<script language="vbscript">', '<script type="text/python">',
    '<style>', '</style>', '/*', '*/', '//', '#', '<<<EOT\n', '\nEOT;\n', "<<<'N'\n", '\nN;\n', '$x',
    '{$a}', '${b}', '&amp;', '&', ';', '=', 'a', 'div', 'class', 'p', 'x1', '0x1F', '3.5', '{', '}',
    '(', ')', '\\', '/', '/re/g', 'é', '中', 'if', 'echo', 'function', 'var', 'Dim', 'def', ':',
    '<div class="c">', '<p id=\'i\'>', '</div>', '</p>', 'comment', '<!DOCTYPE html>', '%', '@',
]


def tokens(rng, size, pick):
    """Pieces chosen by pick(rng) until there are size characters or more."""
    out = []
    n = 0
    while n < size:
        piece = pick(rng)
        out.append(piece)
        n += len(piece)
    return ''.join(out)


def mixed(rng, size):
    return tokens(rng, size, lambda r: r.choice(PIECES))


def php(rng, size):
    return tokens(rng, size, lambda r: r.choice(PHP if r.random() < 0.7 else PIECES))


def fuzz(rng, size):
    return tokens(rng, size, lambda r: r.choice(TOKENS))


def write(path, text):
    with open(path, 'wb') as f:
        f.write(text.encode('utf-8'))


def main():
    outdir = sys.argv[1]
    os.makedirs(outdir, exist_ok=True)
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 6
    size = int(sys.argv[3]) if len(sys.argv) > 3 else 300_000
    rng = random.Random(20270104)
    for i in range(count):
        for kind, make in (('mixed', mixed), ('fuzz', fuzz), ('php', php)):
            text = make(rng, size)
            write(os.path.join(outdir, f'{kind}-{i}.html'), text)
            one = text.replace('\r\n', ' ').replace('\n', ' ').replace('\r', ' ')
            write(os.path.join(outdir, f'{kind}-{i}-oneline.html'), one)


if __name__ == '__main__':
    main()
