<?xml version="1.0" encoding="UTF-8"?>
<!--
  The same manual as folianth-gen writes, made by an XSLT 1.0 processor with
  EXSLT exsl:document: index.html and one page per entry (a001.html, ...).

    xsltproc [stringparam in-dir IN/] [stringparam out-dir OUT/] manual.xsl IN/doc1.xml

  (each "stringparam" is xsltproc's option of that name, with its two
  leading hyphens; an XML comment cannot hold them).

  in-dir holds index-skel.xml and cont-skel2.xml; it is resolved against
  doc1.xml's own location, so it is either absolute or empty (the skeletons
  lie beside doc1.xml). out-dir is absolute, or relative to the current
  directory; it ends in "/".

  The pages are written in Windows-31J, the IANA name of code page 932,
  rather than in Shift_JIS: iconv's Shift_JIS reads 0x8160 and 0x8161 as
  U+301C and U+2016 where code page 932 has U+FF5E and U+2225, and lacks the
  NEC and IBM rows (circled digits and the like), and the pages must be byte
  for byte what folianth-gen writes. Without an XML declaration the name
  never shows in a page. For the same reason libxml2 refuses an input file
  that declares Shift_JIS and holds bytes of those rows.
-->
<xsl:stylesheet version="1.0"
    xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:exsl="http://exslt.org/common"
    xmlns:map="urn:x-manual-peer:file-map"
    extension-element-prefixes="exsl"
    exclude-result-prefixes="exsl map">

  <xsl:output method="xml" encoding="Windows-31J" omit-xml-declaration="yes"/>

  <!-- White space alone between elements is no node in the generator's
       documents either; this applies to the skeletons loaded by document()
       as well. (libxslt strips it also under xml:space="preserve", where
       folianth-gen keeps it.) -->
  <xsl:strip-space elements="*"/>

  <xsl:param name="in-dir" select="''"/>
  <xsl:param name="out-dir" select="''"/>

  <xsl:variable name="entries" select="/*/*"/>
  <xsl:variable name="index-skel" select="document(concat($in-dir, 'index-skel.xml'), /)"/>
  <xsl:variable name="cont-skel" select="document(concat($in-dir, 'cont-skel2.xml'), /)"/>

  <!-- A placeholder counts only when exactly one element bears its name. -->
  <xsl:variable name="has-mokuji" select="count($cont-skel//mokuji) = 1"/>
  <xsl:variable name="has-rarguments" select="count($cont-skel//rarguments) = 1"/>
  <xsl:variable name="has-rdescription" select="count($cont-skel//rdescription) = 1"/>
  <xsl:variable name="has-rfile" select="count($cont-skel//rfile) = 1"/>
  <xsl:variable name="has-link" select="count($cont-skel//link) = 1"/>

  <!-- Title and file name of every entry, in entry order, so that a
       see-also reference finds its target through a key instead of counting
       the entries before it. -->
  <xsl:variable name="file-map-tree">
    <xsl:for-each select="$entries">
      <map:entry title="{string(node()[1])}" file="a{format-number(position(), '000')}.html"/>
    </xsl:for-each>
  </xsl:variable>
  <xsl:variable name="file-map" select="exsl:node-set($file-map-tree)"/>
  <xsl:key name="file-by-title" match="map:entry" use="@title"/>

  <xsl:template match="/">
    <xsl:if test="/*/node()[not(self::*)]">
      <xsl:message terminate="yes">doc1.xml: the root element holds something other than entries</xsl:message>
    </xsl:if>
    <xsl:if test="$entries[not(node())]">
      <xsl:message terminate="yes">doc1.xml: an entry has no title</xsl:message>
    </xsl:if>
    <xsl:if test="count($index-skel//BLOCKQUOTE) != 1">
      <xsl:message terminate="yes">index-skel.xml: exactly one BLOCKQUOTE element is needed</xsl:message>
    </xsl:if>
    <xsl:if test="not($cont-skel/*)">
      <xsl:message terminate="yes">cont-skel2.xml: no root element</xsl:message>
    </xsl:if>

    <exsl:document href="{$out-dir}index.html" method="xml" encoding="Windows-31J" omit-xml-declaration="yes">
      <xsl:apply-templates select="$index-skel/*" mode="index"/>
    </exsl:document>

    <xsl:for-each select="$entries">
      <exsl:document href="{$out-dir}a{format-number(position(), '000')}.html"
          method="xml" encoding="Windows-31J" omit-xml-declaration="yes">
        <xsl:apply-templates select="$cont-skel/*" mode="page">
          <xsl:with-param name="entry" select="."/>
        </xsl:apply-templates>
      </exsl:document>
    </xsl:for-each>
  </xsl:template>

  <!-- The index page: the skeleton as it stands, with a link and a line
       break per entry after what the BLOCKQUOTE already holds. -->
  <xsl:template match="@*|node()" mode="index">
    <xsl:copy>
      <xsl:apply-templates select="@*|node()" mode="index"/>
    </xsl:copy>
  </xsl:template>

  <xsl:template match="BLOCKQUOTE" mode="index">
    <xsl:copy>
      <xsl:apply-templates select="@*|node()" mode="index"/>
      <xsl:for-each select="$entries">
        <a href="a{format-number(position(), '000')}.html"><xsl:value-of select="node()[1]"/></a>
        <br/>
      </xsl:for-each>
    </xsl:copy>
  </xsl:template>

  <!-- An entry page: the content skeleton with its placeholders filled from
       the entry. Only the first child of a name counts; a placeholder whose
       child the entry lacks stays as it is. -->
  <xsl:template match="@*|node()" mode="page">
    <xsl:param name="entry"/>
    <xsl:copy>
      <xsl:apply-templates select="@*|node()" mode="page">
        <xsl:with-param name="entry" select="$entry"/>
      </xsl:apply-templates>
    </xsl:copy>
  </xsl:template>

  <xsl:template match="mokuji" mode="page">
    <xsl:param name="entry"/>
    <xsl:choose>
      <xsl:when test="$has-mokuji and $entry/title">
        <xsl:value-of select="$entry/title[1]"/>
      </xsl:when>
      <xsl:otherwise>
        <xsl:call-template name="keep-placeholder">
          <xsl:with-param name="entry" select="$entry"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template match="rarguments" mode="page">
    <xsl:param name="entry"/>
    <xsl:call-template name="pre-or-placeholder">
      <xsl:with-param name="entry" select="$entry"/>
      <xsl:with-param name="single" select="$has-rarguments"/>
      <xsl:with-param name="source" select="$entry/arguments[1]"/>
    </xsl:call-template>
  </xsl:template>

  <xsl:template match="rdescription" mode="page">
    <xsl:param name="entry"/>
    <xsl:call-template name="pre-or-placeholder">
      <xsl:with-param name="entry" select="$entry"/>
      <xsl:with-param name="single" select="$has-rdescription"/>
      <xsl:with-param name="source" select="$entry/description[1]"/>
    </xsl:call-template>
  </xsl:template>

  <xsl:template match="rfile" mode="page">
    <xsl:param name="entry"/>
    <xsl:call-template name="pre-or-placeholder">
      <xsl:with-param name="entry" select="$entry"/>
      <xsl:with-param name="single" select="$has-rfile"/>
      <xsl:with-param name="source" select="$entry/file[1]"/>
    </xsl:call-template>
  </xsl:template>

  <!-- The see-also links in place of "link", " | " between two of them. A
       reference that names no entry's title shows its text with no target. -->
  <xsl:template match="link" mode="page">
    <xsl:param name="entry"/>
    <xsl:choose>
      <xsl:when test="$has-link">
        <xsl:for-each select="$entry/seealso">
          <xsl:if test="position() != 1">
            <xsl:text> | </xsl:text>
          </xsl:if>
          <xsl:variable name="title" select="string(.)"/>
          <a>
            <!-- key() looks in the document of the context node. -->
            <xsl:for-each select="$file-map">
              <xsl:variable name="target" select="key('file-by-title', $title)[1]"/>
              <xsl:if test="$target">
                <xsl:attribute name="href"><xsl:value-of select="$target/@file"/></xsl:attribute>
              </xsl:if>
            </xsl:for-each>
            <xsl:value-of select="$title"/>
          </a>
        </xsl:for-each>
      </xsl:when>
      <xsl:otherwise>
        <xsl:call-template name="keep-placeholder">
          <xsl:with-param name="entry" select="$entry"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="pre-or-placeholder">
    <xsl:param name="entry"/>
    <xsl:param name="single"/>
    <xsl:param name="source"/>
    <xsl:choose>
      <xsl:when test="$single and $source">
        <pre><xsl:value-of select="$source"/></pre>
      </xsl:when>
      <xsl:otherwise>
        <xsl:call-template name="keep-placeholder">
          <xsl:with-param name="entry" select="$entry"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="keep-placeholder">
    <xsl:param name="entry"/>
    <xsl:copy>
      <xsl:apply-templates select="@*|node()" mode="page">
        <xsl:with-param name="entry" select="$entry"/>
      </xsl:apply-templates>
    </xsl:copy>
  </xsl:template>

</xsl:stylesheet>
