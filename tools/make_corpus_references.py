#!/usr/bin/python3
"""Makes the references of the document corpus with LibreOffice.

    /usr/bin/python3 tools/make_corpus_references.py [file...]

For each RTF file in tests/data/rtf/ it writes <name>.txt, the text
LibreOffice Writer shows: the document is exported as HTML, whose text is
taken, so that headers, footers, footnotes and text boxes are in it (the
plain-text export leaves them out); a document Writer cannot open gets
pandoc's plain text instead. For each metafile in tests/data/wmf/ it
writes <name>.png, the picture drawn by LibreOffice's graphic filter at 96
pixels an inch, its longer side at most 1024 pixels.

Without arguments only the missing references are made; name files to make
theirs again. References a project ships itself (see tests/data/SOURCES.md)
are not made here. Needs LibreOffice and its Python bridge (Debian:
libreoffice-writer-nogui, libreoffice-draw-nogui, python3-uno); Debian's
Python runs it, as the bridge is built for it.
"""

import html.parser
import os
import subprocess
import sys
import tempfile
import time

import uno
from com.sun.star.beans import PropertyValue

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'data')
MAX_SIDE = 1024
# Block elements end a line; the rest of the markup only carries text.
BLOCKS = {'p', 'br', 'div', 'tr', 'td', 'th', 'li', 'h1', 'h2', 'h3', 'h4', 'h5', 'h6', 'dt', 'dd'}
# What a reader does not see: the style sheet and the document's metadata.
UNSEEN = {'style', 'script', 'title', 'head'}


def property_value(name, value):
    prop = PropertyValue()
    prop.Name = name
    prop.Value = value
    return prop


def properties(**values):
    return tuple(property_value(name, value) for name, value in values.items())


class TextOfHtml(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.parts = []
        self.unseen_depth = 0

    def handle_starttag(self, tag, attrs):
        if tag in UNSEEN:
            self.unseen_depth += 1
        if tag in BLOCKS:
            self.parts.append('\n')

    def handle_endtag(self, tag):
        if tag in UNSEEN and self.unseen_depth:
            self.unseen_depth -= 1

    def handle_data(self, data):
        if not self.unseen_depth:
            # The export wraps long lines; a line break inside a paragraph is a space.
            self.parts.append(' '.join(data.split('\n')))

    def text(self):
        lines = (' '.join(line.split()) for line in ''.join(self.parts).split('\n'))
        return '\n'.join(line for line in lines if line) + '\n'


def html_text(path):
    parser = TextOfHtml()
    with open(path, encoding='utf-8', errors='replace') as markup:
        parser.feed(markup.read())
    return parser.text()


def pandoc_text(path):
    """The text of a document Writer cannot open, as pandoc reads it."""
    print('Writer cannot read %s: pandoc makes its reference' % os.path.basename(path), file=sys.stderr)
    return subprocess.run(['pandoc', '--from=rtf', '--to=plain', '--wrap=none', path], check=True,
                          capture_output=True, text=True).stdout


def write_rtf_texts(pairs):
    """Converts the documents in one run of Writer, from the command line:
    loading through the bridge refuses a few documents the command line
    reads."""
    if not pairs:
        return
    with tempfile.TemporaryDirectory() as profile, tempfile.TemporaryDirectory() as exported:
        subprocess.run(['soffice', '--headless', '--norestore',
                        '-env:UserInstallation=' + uno.systemPathToFileUrl(profile),
                        '--infilter=Rich Text Format', '--convert-to', 'html:HTML (StarWriter)',
                        '--outdir', exported] + [source for source, _ in pairs], check=True)
        for source, target in pairs:
            html = os.path.join(exported, os.path.splitext(os.path.basename(source))[0] + '.html')
            text = html_text(html) if os.path.exists(html) else pandoc_text(source)
            with open(target, 'w', encoding='utf-8') as reference:
                reference.write(text)


class Office:
    """A headless LibreOffice of our own, reached over a named pipe, for the
    graphic filter the command line does not offer alone."""

    def __init__(self):
        pipe = 'tarn_corpus_%d' % os.getpid()
        self.profile = tempfile.TemporaryDirectory()
        self.process = subprocess.Popen(
            ['soffice', '--headless', '--invisible', '--norestore', '--nologo',
             '-env:UserInstallation=' + uno.systemPathToFileUrl(self.profile.name),
             '--accept=pipe,name=%s;urp;' % pipe])
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext('com.sun.star.bridge.UnoUrlResolver', local)
        for _ in range(300):
            try:
                self.context = resolver.resolve('uno:pipe,name=%s;urp;StarOffice.ComponentContext' % pipe)
                break
            except Exception:
                time.sleep(0.2)
        else:
            raise RuntimeError('LibreOffice did not answer')
        manager = self.context.ServiceManager
        self.desktop = manager.createInstanceWithContext('com.sun.star.frame.Desktop', self.context)
        self.graphics = manager.createInstanceWithContext('com.sun.star.graphic.GraphicProvider', self.context)

    def close(self):
        try:
            self.desktop.terminate()
        except Exception:
            pass
        self.process.wait()
        self.profile.cleanup()

    def draw_metafile(self, path, png):
        graphic = self.graphics.queryGraphic(properties(URL=uno.systemPathToFileUrl(path)))
        if graphic is None:
            raise RuntimeError('LibreOffice cannot read it')
        width = max(1, round(graphic.Size100thMM.Width * 96 / 2540))
        height = max(1, round(graphic.Size100thMM.Height * 96 / 2540))
        scale = min(1.0, MAX_SIDE / max(width, height))
        filter_data = uno.Any('[]com.sun.star.beans.PropertyValue',
                              properties(PixelWidth=max(1, round(width * scale)),
                                         PixelHeight=max(1, round(height * scale))))
        self.graphics.storeGraphic(graphic, properties(URL=uno.systemPathToFileUrl(png), MimeType='image/png',
                                                       FilterData=filter_data))


def chosen_files(names):
    """(source, reference) pairs: those named, or else those without a reference."""
    pairs = []
    for folder, extension, reference in (('rtf', '.rtf', '.txt'), ('wmf', '.wmf', '.png')):
        for name in sorted(os.listdir(os.path.join(DATA, folder))):
            if not name.endswith(extension):
                continue
            source = os.path.join(DATA, folder, name)
            target = source[:-len(extension)] + reference
            if (names and name in names) or (not names and not os.path.exists(target)):
                pairs.append((source, target))
    return pairs


def main():
    pairs = chosen_files(set(os.path.basename(name) for name in sys.argv[1:]))
    write_rtf_texts([pair for pair in pairs if pair[0].endswith('.rtf')])
    pictures = [pair for pair in pairs if pair[0].endswith('.wmf')]
    if not pictures:
        return
    office = Office()
    try:
        for source, target in pictures:
            try:
                office.draw_metafile(source, target)
            except Exception as error:
                print('%s: %s' % (os.path.basename(source), error), file=sys.stderr)
    finally:
        office.close()


if __name__ == '__main__':
    main()
