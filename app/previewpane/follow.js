// Runs in the preview's own script world, apart from the page's scripts: scrolls to the element of
// a numbered start tag, and reports the numbered element a click with Ctrl held lands in.
(function() {
var attribute = 'data-vellumark-tag';
var token = '@TOKEN@';

function shown(element)
{
    return element.getClientRects().length > 0;
}

// The element of tag n, or when that one takes no room on the page (in the head, hidden), the
// nearest one after it that does, else before it.
function elementFor(n)
{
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

window.vellumarkScrollToTag = function(n) {
    var element = elementFor(n);
    if (!element) {
        return false;
    }
    var box = element.getBoundingClientRect();
    if (box.top < 0 || box.top > window.innerHeight - 16) {
        window.scrollBy(0, box.top - window.innerHeight / 3);
    }
    return true;
};

document.addEventListener('click', function(event) {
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
})();
