// The address of a moment of the presentation, apart from the page: the
// page's own, its parameters kept, with t= set to the moment. At the start
// or the end it has no t= (which at the end would be refused).
mergeInto(LibraryManager.library, {
  $VurnLink: {
    address: function(href, nowMs, endMs) {
      var url = new URL(href);
      if (nowMs > 0 && nowMs < endMs) {
        url.searchParams.set('t', (nowMs / 1000).toFixed(3));
      } else {
        url.searchParams.delete('t');
      }
      return url.href;
    },
  },
});
