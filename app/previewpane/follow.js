// Runs in the preview's own script world, apart from the page's scripts: scrolls to the element of
// a numbered start tag, reports the numbered element a click with Ctrl held lands in, and brings
// the page up to date in place where that shows what loading it again would.
(function () {
    var attribute = 'data-vellumark-tag';
    var token = '@TOKEN@';

    function shown(element) {
        return element.getClientRects().length > 0;
    }

    // The element of tag n, or when that one takes no room on the page (in the head, hidden), the
    // nearest one after it that does, else before it.
    function elementFor(n) {
        var all = document.querySelectorAll('[' + attribute + ']');
        var i = 0;
        while (i < all.length && Number(all[i].getAttribute(attribute)) < n) {
            i++;
        }
        for (var j = i; j < all.length; j++) {
            if (shown(all[j])) {
                return all[j];
            }
        }
        for (var k = i - 1; k >= 0; k--) {
            if (shown(all[k])) {
                return all[k];
            }
        }
        return null;
    }

    function scrollToTag(n) {
        var element = elementFor(n);
        if (!element) {
            return false;
        }
        var box = element.getBoundingClientRect();
        if (box.top < 0 || box.top > window.innerHeight - 16) {
            window.scrollBy(0, box.top - window.innerHeight / 3);
        }
        return true;
    }

    // Where elements are is known once the page's style sheets and pictures are in: when it has
    // loaded, or a while after its text is read when some file of it is slow to come.
    var laidOut = false;
    var scrollPending = -1;
    function settle() {
        if (!laidOut) {
            laidOut = true;
            if (scrollPending >= 0) {
                scrollToTag(scrollPending);
            }
        }
    }
    // (After the engine has put a page loaded again back where it was scrolled to.)
    window.addEventListener('load', function () {
        setTimeout(settle, 0);
    });
    document.addEventListener('DOMContentLoaded', function () {
        setTimeout(settle, 2000);
    });

    window.vellumarkScrollToTag = function (n) {
        if (!laidOut) {
            scrollPending = n;
            return true;
        }
        return scrollToTag(n);
    };

    document.addEventListener('click', function (event) {
        if (!event.ctrlKey || !event.target || !event.target.closest) {
            return;
        }
        var element = event.target.closest('[' + attribute + ']');
        if (!element) {
            return;
        }
        event.preventDefault();
        event.stopPropagation();
        console.info(token + element.getAttribute(attribute));
    }, true);

    function copyAttributes(live, next) {
        for (var i = live.attributes.length - 1; i >= 0; i--) {
            var name = live.attributes[i].name;
            if (!next.hasAttribute(name)) {
                live.removeAttribute(name);
            }
        }
        for (var j = 0; j < next.attributes.length; j++) {
            var attr = next.attributes[j];
            if (live.getAttribute(attr.name) !== attr.value) {
                live.setAttribute(attr.name, attr.value);
            }
        }
    }

    function tagOf(node) {
        return node && node.nodeType === Node.ELEMENT_NODE && node.hasAttribute(attribute)
            ? Number(node.getAttribute(attribute)) : -1;
    }

    function nextTagged(node) {
        for (var sibling = node.nextSibling; sibling; sibling = sibling.nextSibling) {
            if (tagOf(sibling) >= 0) {
                return sibling;
            }
        }
        return null;
    }

    // Whether an element lies wholly in the text both versions share from their start: the next
    // numbered element after it begins there (before tag `shared`), and so it parses the same.
    function unchanged(l, n, shared) {
        var after = nextTagged(n);
        var tag = tagOf(after);
        return tag >= 0 && tag < shared && tag === tagOf(nextTagged(l));
    }

    // A copy of a new node for the page; a script is not put in again (it would run out of turn):
    // the page is loaded again instead.
    function imported(n) {
        if (n.nodeName === 'SCRIPT' || (n.querySelector && n.querySelector('script'))) {
            throw new Error('script');
        }
        return document.importNode(n, true);
    }

    // Makes the children of `live` those of `next`, touching only what differs, so that the page
    // keeps its place and repaints only what changed.
    function morph(live, next, shared) {
        var l = live.firstChild;
        for (var n = next.firstChild; n; n = n.nextSibling) {
            if (!l) {
                live.appendChild(imported(n));
                continue;
            }
            var following = l.nextSibling;
            if (l.nodeType !== n.nodeType || l.nodeName !== n.nodeName) {
                live.replaceChild(imported(n), l);
            } else if (n.nodeType === Node.ELEMENT_NODE) {
                if (!unchanged(l, n, shared)) {
                    copyAttributes(l, n);
                    morph(l, n, shared);
                }
            } else if (l.nodeValue !== n.nodeValue) {
                l.nodeValue = n.nodeValue;
            }
            l = following;
        }
        while (l) {
            var after = l.nextSibling;
            live.removeChild(l);
            l = after;
        }
    }

    // The number of start tags that begin within the first `length` bytes of `text`.
    function tagsWithin(text, length) {
        var marker = ' ' + attribute + '="';
        var count = 0;
        for (var at = text.indexOf(marker); at >= 0 && at < length; at = text.indexOf(marker, at + 1)) {
            count++;
        }
        return count;
    }

    function sharedStart(a, b) {
        var n = Math.min(a.length, b.length);
        var i = 0;
        while (i < n && a.charCodeAt(i) === b.charCodeAt(i)) {
            i++;
        }
        return i;
    }

    function sameAttributes(a, b) {
        if (a.attributes.length !== b.attributes.length) {
            return false;
        }
        for (var i = 0; i < a.attributes.length; i++) {
            if (b.getAttribute(a.attributes[i].name) !== a.attributes[i].value) {
                return false;
            }
        }
        return true;
    }

    function sameTree(a, b) {
        var x = a.firstChild;
        var y = b.firstChild;
        for (; x && y; x = x.nextSibling, y = y.nextSibling) {
            if (x.nodeType !== y.nodeType || x.nodeName !== y.nodeName || x.nodeValue !== y.nodeValue
                || (x.nodeType === Node.ELEMENT_NODE && (!sameAttributes(x, y) || !sameTree(x, y)))) {
                return false;
            }
        }
        return !x && !y;
    }

    function scriptsOf(doc) {
        return Array.prototype.map.call(doc.querySelectorAll('script'), function (script) {
            return script.outerHTML;
        }).join('\n');
    }

    // The page as parsed from what was served last, before any script ran: while the page still
    // matches it, no script has changed the page, and the page can be changed in place.
    var served = null;

    function parseServed() {
        return new Promise(function (resolve, reject) {
            var request = new XMLHttpRequest();
            request.open('GET', location.href);
            // Read in the page's own encoding, as the page itself was (not always UTF-8).
            request.overrideMimeType('text/html; charset=' + document.characterSet);
            request.onload = function () {
                resolve({ text: request.responseText,
                    doc: new DOMParser().parseFromString(request.responseText, 'text/html') });
            };
            request.onerror = reject;
            request.send();
        });
    }

    // Whether the page is still as parsed from what was served: checked once it has loaded, then
    // kept by watching every change made to it but our own.
    var pristine = false;
    var watch = new MutationObserver(function () {
        pristine = false;
    });

    // Settled once the page as served is known; the page is loaded before it is updated.
    var known = null;

    // A page of more elements than this is always loaded again (the program asks for no more for
    // pages of megabytes): reading it once more would cost more than it saves.
    var largest = 80000;

    // The page can be changed once its text is parsed: the files it uses may take long, or never
    // come (a server that does not answer).
    document.addEventListener('DOMContentLoaded', function () {
        console.info(token + 'ready');
        if (document.getElementsByTagName('*').length > largest) {
            return;
        }
        known = parseServed().then(function (page) {
            served = page;
            pristine = sameTree(document.documentElement, page.doc.documentElement)
                && sameAttributes(document.documentElement, page.doc.documentElement);
            watch.observe(document, { subtree: true, childList: true, attributes: true, characterData: true });
        });
    });

    // The encoding a page says it is in, as its meta elements say it.
    function encodingOf(doc) {
        return Array.prototype.map.call(doc.querySelectorAll('meta[charset], meta[http-equiv]'), function (meta) {
            return (meta.getAttribute('charset') || '') + ';' + (meta.getAttribute('content') || '');
        }).join('\n');
    }

    // A page is changed in place only while its scripts have not changed it, when its scripts
    // stay the same (they would not run again) and its mode (standards or quirks) and encoding
    // too; otherwise it is loaded again, as a browser would load it.
    function inPlace(next) {
        return pristine && document.body && next.body && next.compatMode === document.compatMode
            && scriptsOf(next) === scriptsOf(document) && encodingOf(next) === encodingOf(document);
    }

    window.vellumarkUpdate = function () {
        if (!known) {
            console.info(token + 'reload');
            return;
        }
        known.then(parseServed).then(function (page) {
            var next = page.doc;
            if (!inPlace(next)) {
                console.info(token + 'reload');
                return;
            }
            // A shared start of the two texts cut back to the last tag's start: the tags before it
            // are the same in both.
            var same = sharedStart(served.text, page.text);
            var shared = tagsWithin(page.text, page.text.lastIndexOf('<', same));
            copyAttributes(document.documentElement, next.documentElement);
            morph(document.head, next.head, shared);
            copyAttributes(document.body, next.body);
            morph(document.body, next.body, shared);
            watch.takeRecords();
            served = page;
            console.info(token + 'updated');
        }).catch(function () {
            console.info(token + 'reload');
        });
    };
})();
