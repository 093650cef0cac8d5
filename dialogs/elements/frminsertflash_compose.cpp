/*
 * Builds an object element line by line and nests an embed element in it, so movie, width, height
 * and quality are written once for each of the two.
 */
#include "dialogs/elements/frminsertflash_compose.h"

#include "dialogs/elements/fileaddress_compose.h"

TagPair composeFlash(const FlashFields &fields)
{
    // Converted once and used for both the movie parameter and the embed's src, so the two agree.
    const QByteArray movie = fileAddress(fields.movie).toUtf8();
    QByteArray markup = R"(<object classid="clsid:D27CDB6E-AE6D-11cf-96B8-444553540000")";
    appendAttribute(markup, "width", fields.width);
    appendAttribute(markup, "height", fields.height);
    appendAttribute(markup, "title", fields.title);
    appendCommonAttributes(markup, fields.common);
    markup += ">\r\n";
    markup += R"(<param name="movie" value=")" + movie + "\" />\r\n";
    markup += R"(<param name="quality" value="high" />)"
              "\r\n";
    // Joined directly rather than through appendAttribute, so an empty width still gives width="".
    markup += R"(<embed src=")" + movie + R"(" width=")" + fields.width.toUtf8() + R"(" height=")"
        + fields.height.toUtf8()
        + R"(" quality="high" pluginspage="http://www.adobe.com/go/getflashplayer")"
          R"( type="application/x-shockwave-flash"></embed>)"
          "\r\n";
    markup += "</object>";
    return { markup, QByteArray() };
}
