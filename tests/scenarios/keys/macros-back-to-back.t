# Two macros released one right after the other play one after the other,
# whole.
record:
	<record code="116" type="0" repeat="1" name="F5" group="X">
		<item code="88" state="0" delay="30" name="X" />
		<item code="88" state="1" delay="30" name="X" />
	</record>
	<record code="117" type="0" repeat="1" name="F6" group="Y">
		<item code="89" state="0" delay="30" name="Y" />
		<item code="89" state="1" delay="30" name="Y" />
	</record>
type:
	tap f5
	tap f6
expect:
	x down
	+30..45 x up
	+30..45 y down
	+30..45 y up
